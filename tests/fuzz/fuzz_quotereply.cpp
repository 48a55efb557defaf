// The unpacked bytes of a quote reply (snapshot, day rows, minute rows) read into the records
// the charts hold; a day reply through the day loader's own merge into a day file of a
// temporary program folder. The first two bytes choose how many records are held and where a
// minute reply starts; the rest is the reply, code page 936 bytes.

#include "FuzzCheck.h"
#include "charts/DataFile.h"
#include "charts/QuoteLoaders.h"
#include "charts/QuoteRows.h"
#include "charts/QuoteTexts.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/ReplyByteSplitter.h"
#include "service/ReplyText.h"
#include "service/StringZip.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The values of a packed record are read through copies: they need not be aligned.
bool allFinite(const void *values, int count)
{
    for (int i = 0; i < count; ++i) {
        float value = 0;
        std::memcpy(&value, static_cast<const char *>(values) + i * sizeof value, sizeof value);
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

bool finiteDay(const TDayData &day)
{
    const float values[] = {day.Open, day.High, day.Low, day.Close, day.Volume, day.Turnover};
    return std::isfinite(day.Date) && allFinite(values, 6) && allFinite(day.Signals, 10);
}

bool finiteTick(const TTikData &tick)
{
    return std::isfinite(tick.Time) && allFinite(tick.Values, TTikData::ValueCount);
}

template<typename T>
bool sameBytes(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Records held before a reply comes: recognisable, and finite like everything stored.
TDayData heldDay(int i)
{
    TDayData day;
    day.Date = 45000 + i;
    day.Close = 10.5f + float(i);
    day.Signals[9] = -1;
    return day;
}

TTikData heldTick(int i)
{
    TTikData tick;
    tick.Time = 45000.4 + i / 1440.0;
    tick.setPrice(7.25f);
    tick.Values[30] = float(-i);
    return tick;
}

QList<QStringView> fieldsOf(QStringView row)
{
    QList<QStringView> fields;
    SplitTextViews(u"|", row, fields);
    return fields;
}

void checkSnapshot(const QString &text)
{
    const std::optional<TQuoteSnapshot> quote = QuoteRows::ReadSnapshot(text);
    if (!quote)
        return;
    FUZZ_CHECK(fieldsOf(text).size() >= QuoteRows::SnapshotFields);
    const float values[] = {quote->PrevClose, quote->Price, quote->Open, quote->High, quote->Low, quote->Volume,
                            quote->Value12, quote->Value11};
    FUZZ_CHECK(std::isfinite(quote->Time) && allFinite(values, 8));
    FUZZ_CHECK(allFinite(quote->Bids, 10) && allFinite(quote->Asks, 10));
    const QuoteTexts::QuoteBox box = QuoteTexts::QuoteBoxTexts(*quote);
    FUZZ_CHECK(!box.xj.isEmpty() && !box.zf.isEmpty());
}

QByteArray dayBytes(const QList<TDayData> &days)
{
    return QByteArray(reinterpret_cast<const char *>(days.constData()), days.size() * qsizetype(sizeof(TDayData)));
}

void checkDayRows(const QByteArray &bytes, const QString &text, int held)
{
    // The rows found on the bytes are those of the decoded text.
    QList<QStringView> rows;
    SplitTextViews(u"^", text, rows);
    ReplyByteSplitter splitter(bytes, '^');
    for (const QStringView row : rows) {
        const std::optional<QByteArrayView> item = splitter.next();
        FUZZ_CHECK(item.has_value());
        FUZZ_CHECK(splitter.text(*item) == row);
    }
    FUZZ_CHECK(!splitter.next());

    // Row by row: a short row or a date that does not convert leaves the record untouched.
    QList<TDayData> full;   // the full rows, in order, as the text path reads them
    bool unreadable = false;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<QStringView> fields = fieldsOf(rows.at(r));
        const TDayData before = heldDay(int(r));
        TDayData day = before;
        bool read = false;
        try {
            read = QuoteRows::ReadDayRow(fields, day);
        } catch (const Error &) {
            FUZZ_CHECK(sameBytes(day, before));
            unreadable = true;
            continue;
        }
        FUZZ_CHECK(read == (fields.size() >= QuoteRows::DayRowFields));
        FUZZ_CHECK(read ? finiteDay(day) : sameBytes(day, before));
        if (read)
            full.append(day);
    }

    // The day loader's merge into the stock's day file.
    QList<TDayData> days;
    for (int i = 0; i < held; ++i)
        days.append(heldDay(i));
    const QString name = CacheFileName(QStringLiteral("SH600000"), QStringLiteral("day"));
    fuzzWriteFile(name, dayBytes(days));
    ReplyTaken taken = ReplyTaken::NotTaken;
    bool threw = false;
    try {
        taken = TakeDayReply(QStringLiteral("SH600000"), QStringLiteral("day"), ReadDayFileTail(name),
                             QString::fromLatin1(ZipString(bytes, true)));
    } catch (const Error &) {
        threw = true;   // a date that does not convert changes nothing either
    }
    const QByteArray file = fuzzReadFile(name);
    if (taken != ReplyTaken::Taken) {
        FUZZ_CHECK(file == dayBytes(days));
        // Only records held can be contradicted.
        FUZZ_CHECK(taken != ReplyTaken::Contradicts || held > 0);
        return;
    }
    FUZZ_CHECK(!threw && !unreadable);
    // Taken: the records before the index sent stay, then the reply's full rows, each finite,
    // each of a later calendar day than the one before and none after tomorrow; the first is
    // of the held record's day.
    const int last = held > 0 ? held - 1 : 0;
    FUZZ_CHECK(file.size() % qsizetype(sizeof(TDayData)) == 0);
    FUZZ_CHECK(file.left(last * qsizetype(sizeof(TDayData))) == dayBytes(days.first(last)));
    FUZZ_CHECK(file.mid(last * qsizetype(sizeof(TDayData))) == dayBytes(full));
    FUZZ_CHECK(last + full.size() <= QuoteRows::MaxDayRecords);
    FUZZ_CHECK(held == 0 || !full.isEmpty());
    if (held > 0)
        FUZZ_CHECK(DayNumber::toDate(full.first().Date) == DayNumber::toDate(days.at(last).Date));
    for (qsizetype i = 0; i < full.size(); ++i) {
        FUZZ_CHECK(DayNumber::toDate(full.at(i).Date) <= QuoteRows::LatestQuoteDay());
        if (i > 0)
            FUZZ_CHECK(DayNumber::toDate(full.at(i).Date) > DayNumber::toDate(full.at(i - 1).Date));
    }
}

void checkMinuteRows(const QString &text, int held, int count)
{
    QList<QStringView> rows;
    SplitTextViews(u"^", text, rows);

    TArrayTikData ticks;
    for (int i = 0; i < held; ++i)
        ticks.append(heldTick(i));
    const TArrayTikData before = ticks;
    const QuoteRows::MinuteMerge merged = QuoteRows::AppendMinuteRows(ticks, count, text, QuoteRows::LatestQuoteDay());
    FUZZ_CHECK(ticks.size() <= std::max<qsizetype>(held, QuoteRows::MaxMinuteRecords));
    // A reply whose rows, up to the first that fails, are not each timed after the record
    // before them (the last held, for the first) contradicts what is held.
    bool outOfOrder = false;
    bool contradicts = false;
    bool future = false;
    if (count >= 0 && count <= held) {
        double previous = count > 0 ? before.at(count - 1).Time : -std::numeric_limits<double>::infinity();
        bool anyTaken = false;
        for (const QStringView row : rows) {
            TTikData tick;
            const QuoteRows::MinuteRow read = QuoteRows::ReadMinuteRow(fieldsOf(row), tick);
            if (read == QuoteRows::MinuteRow::Failed)
                break;
            if (read == QuoteRows::MinuteRow::Empty)
                continue;
            const QDate day = DayNumber::toDate(tick.Time);
            if (!day.isValid() || day > QuoteRows::LatestQuoteDay()) {
                future = true;
                break;
            }
            if (!(tick.Time > previous)) {
                contradicts = count > 0 && !anyTaken;
                outOfOrder = true;
                break;
            }
            anyTaken = true;
            previous = tick.Time;
        }
    }
    if (merged == QuoteRows::MinuteMerge::Contradicts)
        FUZZ_CHECK(contradicts);
    if (merged == QuoteRows::MinuteMerge::Refused || merged == QuoteRows::MinuteMerge::Contradicts) {
        FUZZ_CHECK(count < 0 || count > held || rows.size() > QuoteRows::MaxMinuteRecords - count || outOfOrder
                   || future);
        FUZZ_CHECK(ticks.size() == before.size());
        for (int i = 0; i < held; ++i)
            FUZZ_CHECK(sameBytes(ticks.at(i), before.at(i)));
        return;
    }
    FUZZ_CHECK(!outOfOrder && !future);

    // What the rows say one by one: the records from `count` on are exactly the rows read up
    // to the first that fails, each whole; past them the held records stay as they were.
    qsizetype next = count;
    bool failed = false;
    for (const QStringView row : rows) {
        TTikData tick = heldTick(0);
        const TTikData untouched = tick;
        const QuoteRows::MinuteRow read = QuoteRows::ReadMinuteRow(fieldsOf(row), tick);
        if (read == QuoteRows::MinuteRow::Failed) {
            FUZZ_CHECK(sameBytes(tick, untouched));
            failed = true;
            break;
        }
        if (read == QuoteRows::MinuteRow::Empty)
            continue;
        FUZZ_CHECK(next < ticks.size());
        FUZZ_CHECK(sameBytes(ticks.at(next), tick));
        ++next;
    }
    FUZZ_CHECK(failed == (merged == QuoteRows::MinuteMerge::Failed));
    FUZZ_CHECK(ticks.size() == std::max<qsizetype>(held, next));
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        if (i < count || i >= next)
            FUZZ_CHECK(sameBytes(ticks.at(i), before.at(i)));
        FUZZ_CHECK(finiteTick(ticks.at(i)));
    }

    // The trade list's line and the read-out over what is held.
    if (!ticks.isEmpty()) {
        const TTikData &latest = ticks.constLast();
        FUZZ_CHECK(QuoteRows::TradeLine(latest).contains(QStringLiteral("手)")));
        FUZZ_CHECK(QuoteTexts::MinuteReadout(ticks, int(ticks.size() - 1), latest.Price(), 7.0f, 1).has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // Mostly the format every reply uses; now and then another, read by the general conversion.
    ShortDate::setFormat((data[0] & 0x80) ? QStringLiteral("yyyy/M/d") : QStringLiteral("yyyy-MM-dd"));
    static QTemporaryDir folder;
    static const bool ready = folder.isValid() && QDir(folder.path()).mkpath(QStringLiteral("Data/kdata"));
    FUZZ_CHECK(ready);
    AppPath = folder.path() + QLatin1Char('/');
    // Today is 2026-12-11: rows may be dated up to the 12th.
    Clock::setFixed(QDateTime(QDate(2026, 12, 11), QTime(15, 10)));

    const int held = data[0] & 0x0F;
    const int count = held - (data[1] & 0x07) + 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QString text = Gbk::decode(bytes);

    checkSnapshot(text);
    checkDayRows(bytes, text, held);
    checkMinuteRows(text, held, count);
    return 0;
}
