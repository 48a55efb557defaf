/*
 * Checks the application skin: the skin stored in the program must equal the style sheet in the
 * source tree. Constructing TShareModule must install that skin as the application style sheet and
 * make the global ShareModule point at the module. A damaged stored skin, or a missing one, must
 * raise Error.
 */
#include "platform/Error.h"
#include "desktop/ShareModule.h"
#include "desktop/SoapStatusForm.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

class TestShareModule : public QObject
{
    Q_OBJECT
private slots:
    void storedSkinIsTheStyleSheetSource();
    void skinAppliesToEveryWindow();
    void damagedSkinIsAnError();
};

void TestShareModule::storedSkinIsTheStyleSheetSource()
{
    // TESSIVAL_SOURCE_DIR is joined to the literal at compile time, so this reads the stylesheet
    // in the source tree.
    QFile source(QStringLiteral(TESSIVAL_SOURCE_DIR "/resources/skin/skin.qss"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // When this fails, the source was edited without running scripts/pack-skin.
    QCOMPARE(TShareModule::LoadStoredSkin(), QString::fromUtf8(source.readAll()));
}

void TestShareModule::skinAppliesToEveryWindow()
{
    QMainWindow plain;
    plain.resize(200, 100);
    // This colour is taken before any module exists; comparing it with the skinned colour below
    // shows that the skin changed the window background.
    const QColor before = plain.grab().toImage().pixelColor(100, 50);

    // Only constructing the module installs the skin, so any window created before it is
    // unskinned.
    TShareModule module(qApp);
    QCOMPARE(ShareModule, &module);
    QCOMPARE(qApp->styleSheet(), module.SkinData());
    QVERIFY(module.SkinData().contains(QStringLiteral("QPushButton")));

    QMainWindow skinned;
    skinned.resize(200, 100);
    const QColor after = skinned.grab().toImage().pixelColor(100, 50);
    QCOMPARE(after, QColor(QStringLiteral("#eef1f5")));
    QVERIFY(after != before);

    // Chinese captions fit their buttons.
    QPushButton button(QStringLiteral("登录"));
    button.adjustSize();
    QVERIFY(button.width() >= button.fontMetrics().horizontalAdvance(button.text()));
    // The skin must set a font family for buttons whose name includes WenQuanYi.
    QVERIFY(button.font().family().contains(QStringLiteral("WenQuanYi")));
}

void TestShareModule::damagedSkinIsAnError()
{
    QTemporaryFile damaged;
    QVERIFY(damaged.open());
    damaged.write("not a zlib stream");
    damaged.close();
    // Both bytes that are no zlib stream and a resource path that does not exist throw Error;
    // neither yields an empty skin.
    QVERIFY_THROWS_EXCEPTION(Error, TShareModule::LoadStoredSkin(damaged.fileName()));
    QVERIFY_THROWS_EXCEPTION(Error, TShareModule::LoadStoredSkin(QStringLiteral(":/missing.ini")));
}

QTEST_MAIN(TestShareModule)
#include "tst_ShareModule.moc"
