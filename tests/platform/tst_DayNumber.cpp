/*
 * Checks DayNumber's conversion between local date-times and a double day count whose whole part
 * counts days from 1899-12-30 and whose fraction is the time of day. Data rows drive both
 * directions, and separate tests cover rounding to milliseconds and input that has no date.
 */
#include "platform/DayNumber.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestDayNumber : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void roundsToMilliseconds();
    void invalidInput();
};

void TestDayNumber::conversions_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("number");
    // Builds the rows in local time, so the expected numbers follow the wall clock whatever zone
    // the test runs in.
    const auto local = [](int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
    };
    QTest::newRow("epoch") << local(1899, 12, 30) << 0.0;
    QTest::newRow("1900-01-01") << local(1900, 1, 1) << 2.0;
    QTest::newRow("trading day") << local(2024, 1, 2) << 45293.0;
    // 18:00 is three quarters of a day, so 2024-01-02 evening gives 45293 + 0.75.
    QTest::newRow("evening") << local(2024, 1, 2, 18) << 45293.75;
    // Before the epoch the whole part still names the day and the fraction adds to it with the
    // same sign: 06:00 on 1899-12-29 is -1 and -0.25, so -1.25 and not -0.75.
    QTest::newRow("before the epoch") << local(1899, 12, 29, 6) << -1.25;
    QTest::newRow("noon of the epoch") << local(1899, 12, 30, 12) << 0.5;
}

void TestDayNumber::conversions()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, number);
    QCOMPARE(DayNumber::fromDateTime(dateTime), number);
    QCOMPARE(DayNumber::toDateTime(number), dateTime);
    QCOMPARE(DayNumber::toDate(number), dateTime.date());
    if (dateTime.time() == QTime(0, 0))
        QCOMPARE(DayNumber::fromDate(dateTime.date()), number);
    // A date-time in another zone counts by its local time.
    QCOMPARE(DayNumber::fromDateTime(dateTime.toUTC()), number);
}

void TestDayNumber::roundsToMilliseconds()
{
    // 0.4 ms past 09:30 rounds away to 09:30 exactly.
    QCOMPARE(DayNumber::toDateTime(45293.0 + 9.5 / 24 + 0.4 / 86400000),
             QDateTime(QDate(2024, 1, 2), QTime(9, 30), Qt::LocalTime));
    // Just short of midnight rounds into the next day.
    QCOMPARE(DayNumber::toDateTime(45293.9999999999),
             QDateTime(QDate(2024, 1, 3), QTime(0, 0), Qt::LocalTime));
    QCOMPARE(DayNumber::toDate(45293.9999999999), QDate(2024, 1, 3));
    // -1.9999999999 rounds to -2.0, which is two days before the epoch.
    QCOMPARE(DayNumber::toDate(-1.9999999999), QDate(1899, 12, 28));
}

void TestDayNumber::invalidInput()
{
    QVERIFY(!DayNumber::toDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    QVERIFY(!DayNumber::toDateTime(std::numeric_limits<double>::infinity()).isValid());
    QVERIFY(!DayNumber::toDateTime(1.0e300).isValid());
    QVERIFY(!DayNumber::toDate(-1.0e7).isValid());
    // An invalid date-time gives the epoch's 0.0 rather than failing.
    QCOMPARE(DayNumber::fromDateTime(QDateTime()), 0.0);
}

QTEST_GUILESS_MAIN(TestDayNumber)
#include "tst_DayNumber.moc"
