// The client speaks Chinese on a machine set to another language: started through its own
// start-up path (as a child process, under a script) with the C locale, the forecast page's date
// picker names its month and days in Chinese, and Qt's own texts come from its Chinese catalogue.

#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QLocale>
#include <QTest>

class TestClientLocale : public QObject
{
    Q_OBJECT

private slots:
    void datePickerIsChineseUnderTheCLocale();
};

void TestClientLocale::datePickerIsChineseUnderTheCLocale()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    ClientProcess client(folder.path(), environment);
    QVERIFY(client.waitForLine(QStringLiteral("ready"), 60000));
    QVERIFY(client.run(QStringLiteral("forecast"), 30000));
    client.send(QStringLiteral("calendar DpDate ") + qEnvironmentVariable("CALENDAR_PICTURE"));
    const QString line = client.waitForLineStartingWith(QStringLiteral("calendar "), 10000);
    const QStringList texts = line.mid(9).split(u'|');
    QCOMPARE(texts.size(), 3);

    // The picker opens on today's month; its day columns carry the seven short day names.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString month = texts.at(0);
    QVERIFY2(month == chinese.standaloneMonthName(QDate::currentDate().month())
                 || month == chinese.monthName(QDate::currentDate().month()),
             qPrintable(line));
    QStringList shownDays = texts.at(1).split(u' ');
    QStringList days;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        days << chinese.dayName(day, QLocale::ShortFormat);
    shownDays.sort();
    days.sort();
    QVERIFY2(shownDays == days, qPrintable(line));
    // Qt's own words, from qtbase's Chinese catalogue: the date box's text menu.
    QCOMPARE(texts.at(2).section(u'\t', 0, 0), QStringLiteral("撤消(&U)"));
}

QTEST_GUILESS_MAIN(TestClientLocale)
#include "tst_ClientLocale.moc"
