// The client's start maps the font names its windows draw with ("宋体", "ARIAL") to installed
// fonts before any window exists: windows measure their text as they are built, and a name
// mapped only later would have been measured in whatever face the system picked. The test runs
// the start as the program entry does, before the application object exists.

#include "desktop/FontMapping.h"
#include "mainwindow/ClientStart.h"
#include "mainwindow/TessivalApplication.h"

#include <QFont>
#include <QFontInfo>
#include <QTest>

class TestClientStart : public QObject
{
    Q_OBJECT

private slots:
    void fontNamesMappedBeforeAnyWindow_data();
    void fontNamesMappedBeforeAnyWindow();
};

void TestClientStart::fontNamesMappedBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstChoice");
    QTest::newRow("宋体") << QStringLiteral("宋体") << FontMapping::cjkFamily();
    QTest::newRow("ARIAL") << QStringLiteral("ARIAL") << QStringLiteral("Liberation Sans");
}

void TestClientStart::fontNamesMappedBeforeAnyWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, firstChoice);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // Qt keeps the names in lower case.
    const QStringList substitutes = QFont::substitutes(name);
    QCOMPARE(substitutes.value(0), firstChoice.toLower());
    // What a window measures in that name is one of the faces it is mapped to.
    const QString measured = QFontInfo(QFont(name)).family();
    QVERIFY2(substitutes.contains(measured, Qt::CaseInsensitive), qPrintable(measured));
}

int main(int argc, char *argv[])
{
    ClientStart::prepare();
    TessivalApplication app(argc, argv);
    TestClientStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ClientStart.moc"
