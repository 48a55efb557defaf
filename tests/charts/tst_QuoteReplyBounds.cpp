// The quote loaders against packed replies that unpack to more than the operation can hold
// (compression bombs among them), served by a hostile service through the real request thread:
// past its bound a reply is a failed unpack and nothing changes; the longest legal reply of
// each operation is still taken in.

#include "charts/DataFile.h"
#include "charts/DrawStockUnit.h"
#include "charts/QuoteLoaders.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/HostileServer.h"
#include "support/PackedRepeat.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Fixed moment installed as the clock in initTestCase; every reply row carries this same day, so
// the loaders treat the data as today's.
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 10));
const QString Stock = QStringLiteral("SH600000");
const QByteArray Name = Gbk::encode(QStringLiteral("浦发银行"));
// Unpacked size of the quote and minute bombs: 250,000,000 bytes.
constexpr qint64 BombBytes = qint64(250) * 1000 * 1000;
// Past what a day reply may unpack to, yet packed within the reply buffer, so that the
// day reader itself must refuse it.
constexpr qint64 DayBombBytes = qint64(100) * 1000 * 1000;
// A legal field at its longest: 47 characters (a Single's range in decimals, a sign and six
// decimals), followed by its separator.
constexpr int LongestField = 47;

// Picks which loader replies() drives. It is registered by Q_DECLARE_METATYPE so that it can serve
// as a QTest data column.
enum class Operation { Quote, Day, Minute };

// A number of exactly LongestField characters: the value with its decimals padded by zeros.
QByteArray longNumber(const QByteArray &value)
{
    // A dot is appended to a whole number first, so the padding zeros become decimals: "12000"
    // becomes "12000." and then 41 zeros, 47 characters in all; "10.01" keeps its dot and gets 42
    // zeros. leftJustified does not truncate, so a longer value stays longer.
    QByteArray text = value.contains('.') ? value : value + '.';
    return text.leftJustified(LongestField, '0');
}

QByteArray time(int minute)
{
    // Counts minute*60 seconds from midnight. Minute 150 gives "02:30:00".
    return QTime(0, 0).addSecs(minute * 60).toString(QStringLiteral("HH:mm:ss")).toLatin1();
}

QByteArray minuteRow(int minute, bool longest = false)
{
    // Nineteen fields: code, date-time, five prices and volumes, then twelve counters 10 to 21. In
    // the longest form only the date-time field keeps its length.
    QByteArrayList fields{Stock.toLatin1(), "2026-12-11 " + time(minute)};
    fields += QByteArrayList{"10.01", "10.005", "12000", "1200", "50000"};
    for (int i = 0; i < 12; ++i)
        fields.append(QByteArray::number(10 + i));
    if (longest) {
        fields[0] = QByteArray(LongestField, 'X');
        for (qsizetype i = 2; i < fields.size(); ++i)
            fields[i] = longNumber(fields[i]);
    }
    return fields.join('|');
}

QByteArray dayRow(const QByteArray &date)
{
    // Eighteen '|'-separated fields, with the date as the second.
    return Stock.toLatin1() + '|' + date + "|10.00|10.50|9.80|10.20|1000000|10000000|1|1|1|1|2.00|2.00|2.00|2.00|2.00|2.00";
}

QByteArray snapshot(bool longest = false)
{
    // The loop appends "(10+k).25" at each index k, so only index 9 reads "19.25", the price
    // replies() expects after a taken snapshot.
    QByteArrayList fields{Stock.toLatin1(), Name, "SH", "2026-12-11 15:00:00", "1"};
    while (fields.size() < 37)
        fields.append(QByteArray::number(10 + fields.size()) + ".25");
    if (longest) {
        // Code, name and market are widened to 47 'X's. The date-time at index 3 keeps its length,
        // and the "1" at index 4 becomes a 47-character decimal.
        for (const int i : {0, 1, 2})
            fields[i] = QByteArray(LongestField, 'X');
        for (qsizetype i = 4; i < fields.size(); ++i)
            fields[i] = longNumber(fields[i]);
    }
    return fields.join('|');
}

TTikData tickAt(int minute)
{
    TTikData tick{};
    // The time of the given minute on the fixed day, converted the same way the held records are.
    tick.Time = DayNumber::fromDateTime(QDateTime(Now.date(), QTime(0, 0).addSecs(minute * 60)));
    tick.setPrice(9.5f);
    return tick;
}

QByteArray tikBytes(const TArrayTikData &ticks)
{
    // Raw bytes of the whole array, so that comparing before and after catches a change to any
    // field of any tick.
    return QByteArray(reinterpret_cast<const char *>(ticks.constData()), ticks.size() * qsizetype(sizeof(TTikData)));
}

QByteArray quoteBytes(const TQuoteSnapshot &quote)
{
    // Byte copy of the whole snapshot, so a refused reply can be checked to have left every byte
    // as it was.
    return QByteArray(reinterpret_cast<const char *>(&quote), sizeof quote);
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestQuoteReplyBounds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void replies_data();
    void replies();
};

// Sets process-wide state shared by every data row; cleanupTestCase undoes only the fixed clock.
void TestQuoteReplyBounds::initTestCase()
{
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    Clock::setFixed(Now);
    UserInfo.UserName = QStringLiteral("demo");
    UserInfo.Password = QStringLiteral("stock888");
}

void TestQuoteReplyBounds::cleanupTestCase()
{
    Clock::reset();
}

void TestQuoteReplyBounds::replies_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("taken");

    // Two minutes are held already; the replies bring those after them.
    QByteArrayList minutes;
    // Minutes 2 to 1439, 1438 rows at their longest. With the two held ticks they cover all 1440
    // minutes of the day.
    for (int minute = 2; minute < 24 * 60; ++minute)
        minutes.append(minuteRow(minute, true));
    // Minutes 2 and 3 at normal length, with '^' between records.
    const QByteArray firstMinutes = minuteRow(2) + '^' + minuteRow(3);

    QTest::newRow("snapshot") << Operation::Quote << packed(snapshot()) << true;
    QTest::newRow("longest legal snapshot") << Operation::Quote << packed(snapshot(true)) << true;
    // A 4096-byte name, far past the 47-character bound, inside an otherwise normal reply.
    QTest::newRow("snapshot with an overlong name") << Operation::Quote
                                                    << packed(snapshot().replace(Name, QByteArray(4096, 'X')))
                                                    << false;
    QTest::newRow("snapshot bomb") << Operation::Quote << packedRepeat(snapshot(), "|10.25", BombBytes) << false;

    QTest::newRow("minute reply") << Operation::Minute << packed(firstMinutes) << true;
    QTest::newRow("longest legal minute reply, a whole day") << Operation::Minute << packed(minutes.join('^')) << true;
    QTest::newRow("minute reply with an overlong field")
        << Operation::Minute << packed(firstMinutes + '^' + minuteRow(4).replace("|50000|", "|" + QByteArray(2'000'000, '5') + '|'))
        << false;
    QTest::newRow("minute bomb") << Operation::Minute << packedRepeat(firstMinutes, '^' + minuteRow(4), BombBytes) << false;

    QTest::newRow("day reply") << Operation::Day << packed(dayRow("2026-12-10") + '^' + dayRow("2026-12-11")) << true;
    QTest::newRow("day bomb") << Operation::Day << packedRepeat(dayRow("2026-12-10"), '^' + dayRow("2026-12-11"), DayBombBytes)
                              << false;
}

void TestQuoteReplyBounds::replies()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, reply);
    QFETCH(bool, taken);

    // The server answers each request with the row's reply; the final check requires exactly one
    // request.
    HostileServer server(HostileServer::Answer::Result);
    QVERIFY(server.isListening());
    server.setResult(reply);
    const TempProgramFolder folder(server.baseUrl());
    // The day case writes its held records into this folder before loading.
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data/kdata"))));
    TDrawStockForm form;

    switch (operation) {
    case Operation::Quote: {
        // Non-zero values, so that an untouched snapshot is distinguishable from one that a loader
        // has reset.
        form.FQuote.Price = 8.5f;
        form.FQuote.PrevClose = 8.25f;
        const QByteArray before = quoteBytes(form.FQuote);
        QCOMPARE(LoadQuote(form, Stock), taken);
        if (taken)
            QCOMPARE(form.FQuote.Price, 19.25f);
        else
            QCOMPARE(quoteBytes(form.FQuote), before);
        break;
    }
    case Operation::Minute: {
        form.State().FCode = Stock;
        // The held ticks are minutes 0 and 1, so the taken replies continue from minute 2.
        form.State().FTicks = {tickAt(0), tickAt(1)};
        const QByteArray before = tikBytes(form.State().FTicks);
        const bool loaded = LoadTickData(form, Stock);
        QCOMPARE(loaded, taken);
        if (taken) {
            // Record i is minute i of the day.
            const TArrayTikData &ticks = form.State().FTicks;
            QVERIFY(ticks.size() > 2);
            // Appending must leave the held ticks byte for byte intact.
            QCOMPARE(tikBytes(ticks.first(2)), before);
            // Copied out: a packed record's fields are not aligned for a reference.
            QCOMPARE(double(ticks.last().Time), double(tickAt(int(ticks.size()) - 1).Time));
            // The third field of every minute row is 10.01.
            QCOMPARE(ticks.last().Price(), 10.01f);
            // The saved cache holds exactly the ticks in memory, no more and no less.
            QCOMPARE(QFileInfo(CacheFileName(Stock, QStringLiteral("tik"))).size(), qint64(tikBytes(ticks).size()));
        } else {
            QCOMPARE(tikBytes(form.State().FTicks), before);
            // A refused reply writes no cache file at all.
            QVERIFY(!QFile::exists(CacheFileName(Stock, QStringLiteral("tik"))));
        }
        break;
    }
    case Operation::Day: {
        // The reply begins with the last record held, 2026-12-10.
        QByteArray held;
        // Three held days. The reply repeats the last of them and then adds one more, hence the
        // four records expected below.
        for (const QDate day : {QDate(2026, 12, 8), QDate(2026, 12, 9), QDate(2026, 12, 10)}) {
            TDayData record;
            record.Date = DayNumber::fromDate(day);
            held.append(reinterpret_cast<const char *>(&record), sizeof record);
        }
        folder.writeFile(QStringLiteral("Data/kdata/SH600000.day"), held);
        form.State().FCode = Stock;
        if (taken) {
            QVERIFY(LoadKData(form, Stock, QStringLiteral("day")));
            QCOMPARE(QFileInfo(CacheFileName(Stock, QStringLiteral("day"))).size(), qint64(4 * sizeof(TDayData)));
        } else {
            // The day loader reports the refusal by throwing Error, and the held file must stay as
            // it was.
            QVERIFY_THROWS_EXCEPTION(Error, LoadKData(form, Stock, QStringLiteral("day")));
            QCOMPARE(folder.readFile(QStringLiteral("Data/kdata/SH600000.day")), held);
        }
        break;
    }
    }
    // Each row makes exactly one request, whether its reply is taken or refused.
    QCOMPARE(server.requestsAnswered(), 1);
}

QTEST_MAIN(TestQuoteReplyBounds)
#include "tst_QuoteReplyBounds.moc"
