// Reading the quote replies into records, and the texts of the quote box, the minute read-out,
// the time labels and the company-file address, on replies and records made up for each case.

#include "charts/DataFile.h"
#include "charts/QuoteLoaders.h"
#include "charts/QuoteRows.h"
#include "charts/QuoteTexts.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/ReplyText.h"
#include "service/StringZip.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// The last day a row may be dated: the tomorrow of a client on 2026-12-11.
const QDate Latest(2026, 12, 12);

// Builds a row of `count` fields in which field i holds i + 0.5, so a value read back names the
// field it came from; for example, 5.5 comes from field 5. Field 3 is replaced by the time text,
// but only when there are more than three fields. For example, fields(5) gives
// "0.5|1.5|2.5|2026-12-11 10:05:00|4.5".
QString fields(int count, const QString &time = QStringLiteral("2026-12-11 10:05:00"))
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QString::number(i + 0.5));
    if (count > 3)
        items[3] = time;
    return items.join(u'|');
}

// Builds a full day row of 18 fields. The first nine are the code, date, open 10, high 11, low 9,
// close, volume, turnover and signal. The signal is read as Signals[0].
QString dayRow(const QString &date, const QString &volume, const QString &signal, double close = 10.5,
               const QString &turnover = QStringLiteral("250000"))
{
    QStringList items{QStringLiteral("SH600000"), date, QStringLiteral("10"), QStringLiteral("11"),
                      QStringLiteral("9"), QString::number(close), volume, turnover, signal};
    // Nine trailing values run 2.5, 3.75, 5 … 12.5, so the field after the signal, read as
    // Signals[1], is 2.5 as received and never rounded.
    for (int i = 2; i <= 10; ++i)
        items.append(QString::number(i * 1.25));
    return items.join(u'|');
}

// Builds a minute row of 19 fields, with extraFields adding more at the end. The fields are the
// code, time, price, 10.111, turnover 1234567, volume 321 and 999, then the counting numbers 7 to
// 18.
QString minuteRow(const QString &time, double price, int extraFields = 0)
{
    QStringList items{QStringLiteral("SH600000"), time, QString::number(price), QStringLiteral("10.111"),
                      QStringLiteral("1234567"), QStringLiteral("321"), QStringLiteral("999")};
    for (int i = 7; i <= 18 + extraFields; ++i)
        items.append(QString::number(i));
    return items.join(u'|');
}

// Builds a held minute record from a "yyyy-MM-dd HH:mm:ss" text, with price, volume and turnover
// set through the record's setters; volume and turnover default to 0.
TTikData tickAt(const QString &time, float price, float volume = 0, float turnover = 0)
{
    TTikData tick;
    tick.Time = DayNumber::fromDateTime(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    tick.setPrice(price);
    tick.setVolume(volume);
    tick.setTurnover(turnover);
    return tick;
}

// Day records dated on the weekdays from `first` on, each with its index + 1 as its close.
QList<TDayData> heldDays(const QDate &first, int count)
{
    QList<TDayData> days(count);
    QDate date = first;
    for (int i = 0; i < count; ++i) {
        // Saturdays and Sundays (dayOfWeek 6 and 7) are skipped. For example, heldDays(2026-12-09,
        // 3) gives 12-09, 12-10 and 12-11 with closes 1, 2 and 3.
        while (date.dayOfWeek() > 5)
            date = date.addDays(1);
        days[i].Date = DayNumber::fromDateTime(QDateTime(date, QTime()));
        days[i].Close = float(i + 1);
        date = date.addDays(1);
    }
    return days;
}

QByteArray bytesOf(const QList<TDayData> &days)
{
    // Copies the records' memory as it stands, sizeof(TDayData) bytes per record; the tests
    // compare the day file's bytes against this to show a refused reply left the file untouched.
    return QByteArray(reinterpret_cast<const char *>(days.constData()), days.size() * qsizetype(sizeof(TDayData)));
}

// Builds a snapshot with only the price and previous close set; the quote-box test fills the other
// fields it checks itself.
TQuoteSnapshot quoteOf(float price, float prevClose)
{
    TQuoteSnapshot quote;
    quote.Price = price;
    quote.PrevClose = prevClose;
    return quote;
}

// The day loader's own merge on a real day file: the records held are the stock's day file in
// a temporary program folder, the reply is packed and taken in as the loader takes it, and the
// file is read back.
class DayCache
{
public:
    // Creates Data/kdata inside the temporary folder up front, so each later writeFile of the day
    // file has its folder.
    DayCache() { QDir().mkpath(m_folder.file(QStringLiteral("Data/kdata"))); }

    // The held records are written as the file first, because ReadDayFileTail reads that file; its
    // tail is then handed to TakeDayReply together with the reply, which is packed by ZipString
    // and carried as Latin-1 text. Each call rewrites the file, so an empty `held` leaves an empty
    // file.
    ReplyTaken take(const QList<TDayData> &held, const QByteArray &reply)
    {
        m_folder.writeFile(QStringLiteral("Data/kdata/SH600000.day"), bytesOf(held));
        const DayFileTail tail = ReadDayFileTail(CacheFileName(QStringLiteral("SH600000"), QStringLiteral("day")));
        return TakeDayReply(QStringLiteral("SH600000"), QStringLiteral("day"), tail,
                            QString::fromLatin1(ZipString(reply, true)));
    }
    // Text replies are first encoded to code page 936 bytes, so Chinese names reach the loader as
    // the bytes a server would send.
    ReplyTaken take(const QList<TDayData> &held, const QString &reply) { return take(held, Gbk::encode(reply)); }
    QByteArray bytes() const { return m_folder.readFile(QStringLiteral("Data/kdata/SH600000.day")); }
    // Only whole records are read back, since the integer division drops a trailing partial
    // record; the memcpy is skipped for an empty file.
    QList<TDayData> days() const
    {
        const QByteArray file = bytes();
        QList<TDayData> read(file.size() / qsizetype(sizeof(TDayData)));
        if (!read.isEmpty())
            std::memcpy(read.data(), file.constData(), read.size() * sizeof(TDayData));
        return read;
    }

private:
    TempProgramFolder m_folder;
};

// A row's fields as the readers take them: views into the row's text, which this holds.
struct Fields
{
    // The row text is held here, so the views in `items` point into a string that lives as long as
    // this object.
    explicit Fields(const QString &row)
        : text(row)
    {
        SplitTextViews(u"|", text, items);
    }
    // Copying is deleted, so the views are only used beside the object that holds their text.
    Fields(const Fields &) = delete;

    const QString text;
    QList<QStringView> items;
};

} // namespace

// Lets ReplyTaken be a column type in the data-driven merge tests.
Q_DECLARE_METATYPE(ReplyTaken)

class TestQuoteRows : public QObject
{
    Q_OBJECT

private slots:
    // Fixes "today" at 2026-12-11 15:10; the merge tests judge "tomorrow" from this clock,
    // matching `Latest`. Dates are read as yyyy-MM-dd.
    void initTestCase()
    {
        ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
        Clock::setFixed(QDateTime(QDate(2026, 12, 11), QTime(15, 10)));
    }
    // Undoes the fixed clock, so later code sees the real time.
    void cleanupTestCase() { Clock::reset(); }

    // Any text that is not a finite number, or does not fit a float, must read as 0. 1e300 fits a
    // double but not a float, so it must give 0 as well.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("decimal") << "10.25" << 10.25f;
        QTest::newRow("not a number") << "abc" << 0.0f;
        QTest::newRow("nan") << "nan" << 0.0f;
        QTest::newRow("inf") << "inf" << 0.0f;
        QTest::newRow("double overflow") << "1e400" << 0.0f;
        QTest::newRow("single overflow") << "1e300" << 0.0f;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(QuoteRows::Number(text), value);
    }

    // A snapshot needs at least 37 fields; with 36, nothing is returned.
    void snapshotFieldCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("stored");
        QTest::newRow("36 fields") << 36 << false;
        QTest::newRow("37 fields") << 37 << true;
    }
    // With fields(37) each field holds its index + 0.5. The expectations therefore place the
    // previous close at field 5, open 6, high 7, low 8, price 9 and volume 10, Value11 and Value12
    // at 11 and 12, bids at 17 to 26, asks at 27 to 36, and the time at field 3.
    void snapshotFieldCount()
    {
        QFETCH(int, count);
        QFETCH(bool, stored);
        const std::optional<TQuoteSnapshot> quote = QuoteRows::ReadSnapshot(fields(count));
        QCOMPARE(quote.has_value(), stored);
        if (!stored)
            return;
        QCOMPARE(quote->PrevClose, 5.5f);
        QCOMPARE(quote->Open, 6.5f);
        QCOMPARE(quote->High, 7.5f);
        QCOMPARE(quote->Low, 8.5f);
        QCOMPARE(quote->Price, 9.5f);
        QCOMPARE(quote->Volume, 10.5f);
        QCOMPARE(quote->Value11, 11.5f);
        QCOMPARE(quote->Value12, 12.5f);
        QCOMPARE(quote->Bids[0], 17.5f);
        QCOMPARE(quote->Bids[9], 26.5f);
        QCOMPARE(quote->Asks[0], 27.5f);
        QCOMPARE(quote->Asks[9], 36.5f);
        QCOMPARE(DayNumber::toDateTime(quote->Time), QDateTime(QDate(2026, 12, 11), QTime(10, 5)));
    }

    void snapshotWithBadTimeIsNotStored()
    {
        // The field count is enough here, but the time field does not parse, so no snapshot is
        // returned.
        QVERIFY(!QuoteRows::ReadSnapshot(fields(37, QStringLiteral("yesterday"))));
    }

    // Volume and turnover are expected divided by 10000 and the signal as received, each rounded
    // with exact halves going to the even neighbour. So 15000 gives 1.5 then 2, 25000 gives 2.5
    // then 2, 25001 gives 2.5001 then 3, and 250000 gives 25. The signals 3.5, 2.5 and -3.5 give
    // 4, 2 and -4.
    void dayRowRounding_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("turnover");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<float>("storedVolume");
        QTest::addColumn<float>("storedTurnover");
        QTest::addColumn<float>("storedSignal");
        QTest::newRow("one and a half, 3.5") << "15000" << "250000" << "3.5" << 2.0f << 25.0f << 4.0f;
        QTest::newRow("two and a half, 2.5") << "25000" << "250000" << "2.5" << 2.0f << 25.0f << 2.0f;
        QTest::newRow("just above a half, -3.5") << "25001" << "250000" << "-3.5" << 3.0f << 25.0f << -4.0f;
        // Beyond 2^24 a single-precision reading has already lost the last digits.
        QTest::newRow("volume beyond 2^24") << "100694997" << "250000" << "1" << 10069.0f << 25.0f << 1.0f;
        QTest::newRow("turnover beyond 2^24") << "15000" << "12345605012" << "1" << 2.0f << 1234561.0f << 1.0f;
        QTest::newRow("signal just above a half") << "15000" << "250000" << "2.500000001" << 2.0f << 25.0f << 3.0f;
    }
    void dayRowRounding()
    {
        QFETCH(QString, volume);
        QFETCH(QString, turnover);
        QFETCH(QString, signal);
        QFETCH(float, storedVolume);
        QFETCH(float, storedTurnover);
        QFETCH(float, storedSignal);
        TDayData day;
        // The Fields temporary lives until the end of this full expression, so its views stay
        // valid for the whole ReadDayRow call.
        QVERIFY(QuoteRows::ReadDayRow(Fields(dayRow(QStringLiteral("2026-12-11"), volume, signal, 10.5, turnover)).items, day));
        // As doubles: a float comparison would let a neighbouring whole number pass.
        QCOMPARE(double(day.Volume), double(storedVolume));
        QCOMPARE(double(day.Turnover), double(storedTurnover));
        QCOMPARE(double(day.Signals[0]), double(storedSignal));
        QCOMPARE(day.Signals[1], 2.5f);   // the others as received
        QCOMPARE(day.Close, 10.5f);
        QCOMPARE(DayNumber::toDate(day.Date), QDate(2026, 12, 11));
    }

    // Held: 12-09, 12-10 and 12-11 with closes 1, 2 and 3. The reply's first full row, for 12-11,
    // replaces the last held record, giving closes 1, 2, 30 and then 40 for 12-12.
    void dayMerge()
    {
        DayCache cache;
        // A short row among full ones stores nothing and takes no index: the history keeps
        // its length and its records.
        const QString reply = dayRow(QStringLiteral("2026-12-11"), QStringLiteral("1"), QStringLiteral("1"), 30)
            + QStringLiteral("^SH600000|2026-12-11|1|2^")
            + dayRow(QStringLiteral("2026-12-12"), QStringLiteral("1"), QStringLiteral("1"), 40);
        QCOMPARE(cache.take(heldDays(QDate(2026, 12, 9), 3), reply), ReplyTaken::Taken);
        const QList<TDayData> days = cache.days();
        QCOMPARE(days.size(), 4);
        QCOMPARE(days.at(0).Close, 1.0f);
        QCOMPARE(days.at(1).Close, 2.0f);
        QCOMPARE(days.at(2).Close, 30.0f);
        QCOMPARE(days.at(3).Close, 40.0f);
        QCOMPARE(DayNumber::toDate(days.at(3).Date), QDate(2026, 12, 12));

        // A date that does not convert is an error for the caller; the file stays.
        const QList<TDayData> held = heldDays(QDate(2026, 12, 9), 3);
        // The "1" arguments are converted to QString. The row's unreadable date makes the merge
        // throw Error instead of returning a ReplyTaken.
        QVERIFY_THROWS_EXCEPTION(Error, cache.take(held, dayRow(QStringLiteral("x"), "1", "1")));
        QCOMPARE(cache.bytes(), bytesOf(held));
    }

    // The reply begins with the record at the index sent, and its days follow one another. A
    // reply that disagrees with the records held contradicts them; one that cannot be a day
    // history at all is not taken. Either way the file stays as it was.
    void dayMergeRefusesContradictions_data()
    {
        // The number of weekday records held from 2026-12-07. The reply's first full row is
        // matched against the last of them, index held − 1.
        QTest::addColumn<int>("held");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<ReplyTaken>("taken");
        // Held: 2026-12-07 to 2026-12-11, the last one at the index sent; today is 2026-12-11.
        QTest::newRow("a row after tomorrow") << 5 << QStringList{"2026-12-11", "2026-12-14"} << ReplyTaken::NotTaken;
        QTest::newRow("up to tomorrow") << 5 << QStringList{"2026-12-11", "2026-12-12"} << ReplyTaken::Taken;
        QTest::newRow("the held day with a time of day")
            << 5 << QStringList{"2026-12-11 15:00:00", "2026-12-12"} << ReplyTaken::Taken;
        QTest::newRow("first row of another day") << 5 << QStringList{"2026-12-10", "2026-12-11"} << ReplyTaken::Contradicts;
        QTest::newRow("no full row for the index sent") << 5 << QStringList{} << ReplyTaken::Contradicts;
        QTest::newRow("first row dated 9999-12-31") << 5 << QStringList{"9999-12-31"} << ReplyTaken::NotTaken;
        QTest::newRow("last row dated 2099") << 5 << QStringList{"2026-12-11", "2099-01-05"} << ReplyTaken::NotTaken;
        QTest::newRow("a row dated 0001-01-01") << 5 << QStringList{"2026-12-11", "0001-01-01"} << ReplyTaken::NotTaken;
        QTest::newRow("a day repeated") << 5 << QStringList{"2026-12-11", "2026-12-12", "2026-12-12"} << ReplyTaken::NotTaken;
        QTest::newRow("a day repeated at another time")
            << 5 << QStringList{"2026-12-11", "2026-12-12", "2026-12-12 10:00:00"} << ReplyTaken::NotTaken;
        QTest::newRow("days out of order") << 5 << QStringList{"2026-12-11", "2026-12-10"} << ReplyTaken::NotTaken;
        QTest::newRow("first load") << 0 << QStringList{"2026-12-10", "2026-12-11"} << ReplyTaken::Taken;
        QTest::newRow("first load without rows") << 0 << QStringList{} << ReplyTaken::Taken;
        QTest::newRow("first load, out of order") << 0 << QStringList{"2026-12-11", "2026-12-10"} << ReplyTaken::NotTaken;
    }
    // On success the file must hold the first held − 1 records byte for byte, followed by one
    // record per reply row. For example, 5 held and 2 dates give 4 + 2 = 6 records; a first load
    // with no rows gives none.
    void dayMergeRefusesContradictions()
    {
        QFETCH(int, held);
        QFETCH(QStringList, dates);
        QFETCH(ReplyTaken, taken);
        const QList<TDayData> days = heldDays(QDate(2026, 12, 7), held);
        // A leading three-field row; it is skipped without using up the index, so the first full
        // row still lands on the index sent.
        QStringList rows{QStringLiteral("SH600000|2026-12-11|1")};   // a short row takes no index
        for (const QString &date : dates)
            rows.append(dayRow(date, QStringLiteral("15000"), QStringLiteral("1"), 99));
        DayCache cache;
        QCOMPARE(cache.take(days, rows.join(u'^')), taken);
        // Every outcome other than Taken must leave the day file exactly as written from `days`.
        if (taken != ReplyTaken::Taken) {
            QCOMPARE(cache.bytes(), bytesOf(days));
            return;
        }
        const QList<TDayData> written = cache.days();
        QCOMPARE(written.size(), std::max(0, held - 1) + dates.size());
        QCOMPARE(bytesOf(written.first(std::max(0, held - 1))), bytesOf(days.first(std::max(0, held - 1))));
        if (!dates.isEmpty()) {
            QCOMPARE(written.last().Close, 99.0f);
            // left(10) drops any time of day, so "2026-12-11 15:00:00" is compared as 2026-12-11.
            QCOMPARE(DayNumber::toDate(written.last().Date), QDate::fromString(dates.last().left(10), Qt::ISODate));
        }
    }

    // Held MaxDayRecords − 1 records; the reply's first row replaces the last one. Three rows
    // would make (Max − 2) + 3 = Max + 1 records and are refused; two rows make exactly Max and
    // are taken.
    void dayMergeRefusesAbsurdLength()
    {
        QList<TDayData> days(QuoteRows::MaxDayRecords - 1);
        days.last().Date = DayNumber::fromDateTime(QDateTime(QDate(2026, 12, 10), QTime()));
        days.last().Close = 7;
        const auto row = [](const char *date) { return dayRow(QLatin1String(date), QStringLiteral("1"), QStringLiteral("1")); };
        const QString twoRows = row("2026-12-10") + u'^' + row("2026-12-11");
        DayCache cache;
        QCOMPARE(cache.take(days, twoRows + u'^' + row("2026-12-12")), ReplyTaken::NotTaken);
        QCOMPARE(cache.bytes(), bytesOf(days));
        // The earlier refusal did not stop a later reply on the same held records; take rewrites
        // the file before each merge.
        QCOMPARE(cache.take(days, twoRows), ReplyTaken::Taken);
        QCOMPARE(cache.days().size(), QuoteRows::MaxDayRecords);

        // Rows are counted before any is read: tiny rows past the bound, none of them a day.
        QByteArray tiny;
        // Max + 1 rows of the single byte "1" are passed as raw bytes, so no encoding step runs.
        for (int i = 0; i <= QuoteRows::MaxDayRecords; ++i)
            tiny += "1^";
        QCOMPARE(cache.take({}, tiny), ReplyTaken::NotTaken);
        // The file is empty because take wrote the empty `held` list, and the refusal left it so.
        QCOMPARE(cache.bytes(), QByteArray());
        // Removing four bytes removes two rows, leaving Max − 1 rows, so the count is now within
        // the bound even though no row is a day.
        QCOMPARE(cache.take({}, tiny.chopped(4)), ReplyTaken::Taken);

        // A row longer than a day row can be.
        const QString longRow = row("2026-12-11").replace(QStringLiteral("SH600000"), QString(QuoteRows::MaxDayRowBytes, u'X'));
        QCOMPARE(cache.take({}, longRow), ReplyTaken::NotTaken);
        QVERIFY(cache.bytes().isEmpty());
    }

    // The rows and fields of a reply are found on its code page 936 bytes, where the second
    // byte of a Chinese character may be the byte of "^" or "|": such a byte splits nothing.
    void dayRowsWithChineseNames()
    {
        QString caret;
        QString bar;
        // Searches the common CJK range for the first character whose two code page 936 bytes end
        // in '^', and the first ending in '|'. The loop stops once both are found.
        for (char16_t c = 0x4E00; c < 0x9FA5 && (caret.isEmpty() || bar.isEmpty()); ++c) {
            const QByteArray bytes = Gbk::encode(QString(QChar(c)));
            if (bytes.size() == 2 && bytes.at(1) == '^' && caret.isEmpty())
                caret = QChar(c);
            if (bytes.size() == 2 && bytes.at(1) == '|' && bar.isEmpty())
                bar = QChar(c);
        }
        // Guards against an encoder that yields no such character, which would make the rest of
        // the test prove nothing.
        QVERIFY(!caret.isEmpty() && !bar.isEmpty());
        // Each a row's first field: split at its second byte, the row would lose a field.
        const auto row = [&](const QString &name, const char *date, double close) {
            return dayRow(QLatin1String(date), QStringLiteral("1"), QStringLiteral("1"), close).replace(QStringLiteral("SH600000"), name);
        };
        DayCache cache;
        // If the reply were split on these raw bytes, both rows would lose their first field and
        // misplace every field after it. Closes 31 and 32 landing as stored show the split did not
        // happen.
        QCOMPARE(cache.take({}, row(caret, "2026-12-10", 31) + u'^' + row(bar, "2026-12-11", 32)), ReplyTaken::Taken);
        const QList<TDayData> days = cache.days();
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.at(0).Close, 31.0f);
        QCOMPARE(days.at(1).Close, 32.0f);
        QCOMPARE(DayNumber::toDate(days.at(1).Date), QDate(2026, 12, 11));
    }

    // Checks where each field of a minute row lands in Values. Fields 7 to 12 go to
    // Values[13..18], fields 13 to 18 go to Values[21..26], and the indices listed below stay
    // zero.
    void minuteRowFields()
    {
        TTikData tick;
        QCOMPARE(QuoteRows::ReadMinuteRow(Fields(minuteRow(QStringLiteral("2026-12-11 13:05:00"), 10.25)).items, tick),
                 QuoteRows::MinuteRow::Read);
        QCOMPARE(tick.Price(), 10.25f);
        QCOMPARE(float(tick.Values[6]), 10.111f);
        QCOMPARE(tick.Turnover(), 1234567.0f);
        QCOMPARE(tick.Volume(), 321.0f);
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(float(tick.Values[13 + k]), float(7 + k));
            QCOMPARE(float(tick.Values[21 + k]), float(13 + k));
        }
        for (int k : {0, 1, 2, 3, 4, 9, 10, 11, 12, 19, 20, 27, 28, 29, 30})
            QCOMPARE(float(tick.Values[k]), 0.0f);
        QCOMPARE(DayNumber::toDateTime(tick.Time), QDateTime(QDate(2026, 12, 11), QTime(13, 5)));
    }

    // Every case starts from records held at 09:30 and 09:31, appended from index 2. `kept` is the
    // record count afterwards: Refused and Contradicts leave the two held records, while Failed
    // keeps the rows read before the failure.
    void minuteMerge_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("kept");
        const QString a = minuteRow(QStringLiteral("2026-12-11 09:32:00"), 10.1);
        const QString b = minuteRow(QStringLiteral("2026-12-11 09:33:00"), 10.2);
        QTest::newRow("two rows") << a + u'^' + b << int(QuoteRows::MinuteMerge::Taken) << 4;
        QTest::newRow("a row without fields is passed over")
            << a + QStringLiteral("^ | ^") + b << int(QuoteRows::MinuteMerge::Taken) << 4;
        QTest::newRow("a short row ends the load, the rows before stay")
            << a + QStringLiteral("^SH600000|2026-12-11 09:33:00|10.3^") + b << int(QuoteRows::MinuteMerge::Failed) << 3;
        QTest::newRow("a bad time ends the load")
            << minuteRow(QStringLiteral("noon"), 10.1) << int(QuoteRows::MinuteMerge::Failed) << 2;
        // The reply follows the records held, minute after minute; one that says otherwise is
        // not taken in.
        const QString early = minuteRow(QStringLiteral("2026-12-11 09:30:00"), 10.3);
        QTest::newRow("rows timed before the last held") << early + u'^' + a << int(QuoteRows::MinuteMerge::Contradicts) << 2;
        QTest::newRow("first row at the last minute held")
            << minuteRow(QStringLiteral("2026-12-11 09:31:00"), 10.3) << int(QuoteRows::MinuteMerge::Contradicts) << 2;
        // 2026-12-12 is the `Latest` day, so a row on it is still taken.
        QTest::newRow("a row of tomorrow") << a + u'^' + minuteRow(QStringLiteral("2026-12-12 09:30:00"), 10.3)
                                           << int(QuoteRows::MinuteMerge::Taken) << 4;
        QTest::newRow("a row dated 2099") << a + u'^' + minuteRow(QStringLiteral("2099-12-11 09:30:00"), 10.3)
                                          << int(QuoteRows::MinuteMerge::Refused) << 2;
        QTest::newRow("a minute repeated") << a + u'^' + b + u'^' + b << int(QuoteRows::MinuteMerge::Refused) << 2;
        QTest::newRow("times running back") << b + u'^' + a << int(QuoteRows::MinuteMerge::Refused) << 2;
    }
    void minuteMerge()
    {
        QFETCH(QString, reply);
        QFETCH(int, result);
        QFETCH(int, kept);
        TArrayTikData ticks{tickAt(QStringLiteral("2026-12-11 09:30:00"), 10), tickAt(QStringLiteral("2026-12-11 09:31:00"), 10)};
        QCOMPARE(int(QuoteRows::AppendMinuteRows(ticks, 2, reply, Latest)), result);
        QCOMPARE(ticks.size(), kept);
        // The held records are never rewritten, whatever the reply.
        QCOMPARE(ticks.at(1).Price(), 10.0f);
        for (const TTikData &tick : ticks)
            QVERIFY(tick.Time > 0);   // no half-filled record
    }

    void minuteMergeRefusesWhatCannotFit()
    {
        // Held Max − 1 records, each with its default values.
        TArrayTikData ticks(QuoteRows::MaxMinuteRecords - 1);
        const QString row = minuteRow(QStringLiteral("2026-12-11 09:32:00"), 10.1);
        // Two rows would make Max + 1 records, so the reply is refused before anything is
        // appended.
        QCOMPARE(QuoteRows::AppendMinuteRows(ticks, int(ticks.size()), row + u'^' + row, Latest),
                 QuoteRows::MinuteMerge::Refused);
        QCOMPARE(ticks.size(), QuoteRows::MaxMinuteRecords - 1);
        // An index past the end, or a negative one, is refused; one row appended at the end makes
        // exactly Max and is taken.
        QCOMPARE(QuoteRows::AppendMinuteRows(ticks, int(ticks.size()) + 1, row, Latest), QuoteRows::MinuteMerge::Refused);
        QCOMPARE(QuoteRows::AppendMinuteRows(ticks, -1, row, Latest), QuoteRows::MinuteMerge::Refused);
        QCOMPARE(QuoteRows::AppendMinuteRows(ticks, int(ticks.size()), row, Latest), QuoteRows::MinuteMerge::Taken);
    }

    void tradeLine()
    {
        // Time, price and volume in lots, as the trade list shows them.
        TTikData tick;
        QCOMPARE(QuoteRows::ReadMinuteRow(Fields(minuteRow(QStringLiteral("2026-12-11 10:07:00"), 17)).items, tick),
                 QuoteRows::MinuteRow::Read);
        // The price is shown with two decimals, followed by the volume field 321 with the 手
        // suffix.
        QCOMPARE(QuoteRows::TradeLine(tick), QStringLiteral("10:07:00  17.00 (321手)"));
    }

    // On the Shanghai–Shenzhen chart, times after 11:30 are drawn 90 minutes earlier: 13:05 at
    // 11:35, and 12:00 at 10:30 even though it falls in the break. On the Hong Kong chart, times
    // after its morning are drawn 120 minutes earlier: 14:35 at 12:35.
    void afternoonShift_data()
    {
        QTest::addColumn<bool>("hongKong");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("drawnAt");
        QTest::newRow("11:29") << false << "11:29" << "11:29";
        QTest::newRow("13:05") << false << "13:05" << "11:35";
        QTest::newRow("12:00") << false << "12:00" << "10:30";
        QTest::newRow("HK 12:20") << true << "12:20" << "12:20";
        QTest::newRow("HK 14:35") << true << "14:35" << "12:35";
    }
    void afternoonShift()
    {
        QFETCH(bool, hongKong);
        QFETCH(QString, time);
        QFETCH(QString, drawnAt);
        const QDate day(2026, 12, 11);
        const double x = QuoteRows::ChartX(
            DayNumber::fromDateTime(QDateTime(day, QTime::fromString(time, QStringLiteral("hh:mm")))),
            hongKong ? HongKongMarket() : ShanghaiShenzhenMarket());
        // ChartX returns a day number, so it is turned back into a date and time for the
        // comparison.
        QCOMPARE(DayNumber::toDateTime(x), QDateTime(day, QTime::fromString(drawnAt, QStringLiteral("hh:mm"))));
    }

    // A rise and an unchanged price share one colour, and a fall has the other. With no trade
    // (price 0), xj shows the previous close and zf has no percent sign. With no previous close,
    // zd equals the price and zf is "0.00". For example, 10.5 against 10 gives zd 0.50 and zf 0.5
    // / 10 = 5.00%.
    void quoteBox_data()
    {
        QTest::addColumn<float>("price");
        QTest::addColumn<float>("prevClose");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("xj");
        QTest::addColumn<QString>("zd");
        QTest::addColumn<QString>("zf");
        QTest::newRow("up") << 10.5f << 10.0f << quint32(0x000000FF) << "10.50" << "0.50" << "5.00%";
        QTest::newRow("down") << 9.5f << 10.0f << quint32(0x00008000) << "9.50" << "-0.50" << "-5.00%";
        QTest::newRow("unchanged") << 10.0f << 10.0f << quint32(0x000000FF) << "10.00" << "0.00" << "0.00%";
        QTest::newRow("no trade yet") << 0.0f << 10.0f << quint32(0x00008000) << "10.00" << "0.00" << "0.00";
        QTest::newRow("no previous close") << 10.5f << 0.0f << quint32(0x000000FF) << "10.50" << "10.50" << "0.00";
    }
    void quoteBox()
    {
        QFETCH(float, price);
        QFETCH(float, prevClose);
        QFETCH(quint32, color);
        QFETCH(QString, xj);
        QFETCH(QString, zd);
        QFETCH(QString, zf);
        TQuoteSnapshot quote = quoteOf(price, prevClose);
        quote.Open = 9.8f;
        quote.High = 10.6f;
        quote.Low = 9.4f;
        quote.Volume = 123456;
        quote.Bids[0] = 10.49f;
        quote.Asks[0] = 10.51f;
        const QuoteTexts::QuoteBox box = QuoteTexts::QuoteBoxTexts(quote);
        QCOMPARE(box.Color, TColor(color));
        QCOMPARE(box.xj, xj);
        QCOMPARE(box.zd, zd);
        QCOMPARE(box.zf, zf);
        QCOMPARE(box.jk, QStringLiteral("9.80"));
        QCOMPARE(box.zg, QStringLiteral("10.60"));
        QCOMPARE(box.zuid, QStringLiteral("9.40"));
        QCOMPARE(box.zl, QStringLiteral("123456.00"));
        QCOMPARE(box.m1, QStringLiteral("10.49"));
        QCOMPARE(box.mai1, QStringLiteral("10.51"));
    }

    // Record 1 is at 13:05:07 with price 10.5, volume 321 and turnover 1234567, read against a
    // previous close of 10 with 2 records drawn.
    void readout()
    {
        const TArrayTikData ticks{tickAt(QStringLiteral("2026-12-11 09:30:00"), 10),
                                  tickAt(QStringLiteral("2026-12-11 13:05:07"), 10.5f, 321, 1234567)};
        const std::optional<QString> text = QuoteTexts::MinuteReadout(ticks, 1, 10.5, 10, 2);
        QVERIFY(text);
        const QChar cr(13);
        // The lines are joined by carriage returns and the list starts with an empty entry, so the
        // text begins with one. The time keeps its seconds. The turnover is divided by 10000 to
        // two decimals, 123.4567 giving 123.46 with 万.
        QCOMPARE(*text, QStringList({QString(), QStringLiteral("时间"), QStringLiteral("13:05:07"),
                                     QStringLiteral("价位"), QStringLiteral("10.50"), QStringLiteral("涨跌"),
                                     QStringLiteral("0.50"), QStringLiteral("涨幅"), QStringLiteral("5.00%"),
                                     QStringLiteral("成交量"), QStringLiteral("321.00"), QStringLiteral("成交额"),
                                     QStringLiteral("123.46万")})
                             .join(cr));
        QVERIFY(!QuoteTexts::MinuteReadout(ticks, 2, 10.5, 10, 2));    // no such record
        QVERIFY(!QuoteTexts::MinuteReadout(ticks, -1, 10.5, 10, 2));   // no point chosen
        QVERIFY(!QuoteTexts::MinuteReadout(ticks, 1, 10.5, 0, 2));     // no previous close
        QVERIFY(!QuoteTexts::MinuteReadout(ticks, 1, 10.5, 10, 0));    // nothing drawn
    }

    // This is the reverse of the chart shift. On the Shanghai–Shenzhen axis, labels up to 11:31
    // are shown as they are, and later ones 90 minutes later, so 11:32 shows 13:02. On the Hong
    // Kong axis the step is at 12:31 and the shift is 120 minutes.
    void timeLabels_data()
    {
        QTest::addColumn<bool>("hongKong");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("11:30") << false << "11:30" << "11:30";
        QTest::newRow("11:31") << false << "11:31" << "11:31";
        QTest::newRow("11:32") << false << "11:32" << "13:02";
        QTest::newRow("11:45") << false << "11:45" << "13:15";
        QTest::newRow("12:00") << false << "12:00" << "13:30";
        QTest::newRow("13:30") << false << "13:30" << "15:00";
        QTest::newRow("HK 12:31") << true << "12:31" << "12:31";
        QTest::newRow("HK 12:32") << true << "12:32" << "14:32";
    }
    void timeLabels()
    {
        QFETCH(bool, hongKong);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(QuoteTexts::ShiftedTimeLabel(label, hongKong ? HongKongMarket() : ShanghaiShenzhenMarket()), shown);
    }

    // The type number is placed as t, and the code is percent-encoded, so its '&', '=' and '#'
    // become %26, %3D and %23 and cannot add a parameter or a fragment.
    void companyFilePath()
    {
        QCOMPARE(QuoteTexts::CompanyFilePath(13, QStringLiteral("SH600000")),
                 QStringLiteral("/member/modules/stock/pro/f10/getf10.php?t=13&stockcode=SH600000"));
        // A code never changes the address around it.
        QCOMPARE(QuoteTexts::CompanyFilePath(1, QStringLiteral("A&t=9#")),
                 QStringLiteral("/member/modules/stock/pro/f10/getf10.php?t=1&stockcode=A%26t%3D9%23"));
    }

};

// The tests run under QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestQuoteRows)
#include "tst_QuoteRows.moc"
