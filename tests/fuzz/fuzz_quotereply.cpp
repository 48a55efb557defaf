// The unpacked text of a quote reply (snapshot, day rows, minute rows) read into the records the
// charts hold. The first two bytes choose how many records are held and where the reply starts;
// the rest is the reply.

#include "FuzzCheck.h"
#include "tests/charts/DayReplyMerge.h"
#include "charts/QuoteRows.h"
#include "charts/QuoteTexts.h"
#include "platform/Error.h"
#include "platform/ShortDate.h"
#include "service/appserver.h"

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

void checkDayRows(const QString &text, int held, int last)
{
    const QList<QStringView> rows = [&] {
        QList<QStringView> items;
        SplitTextViews(u"^", text, items);
        return items;
    }();
    // Row by row: a short row or a date that does not convert leaves the record untouched.
    for (qsizetype r = 0; r < rows.size() && r < 32; ++r) {
        const QList<QStringView> fields = fieldsOf(rows.at(r));
        const TDayData before = heldDay(int(r));
        TDayData day = before;
        bool read = false;
        try {
            read = QuoteRows::ReadDayRow(fields, day);
        } catch (const Error &) {
            FUZZ_CHECK(sameBytes(day, before));
            continue;
        }
        FUZZ_CHECK(read == (fields.size() >= QuoteRows::DayRowFields));
        FUZZ_CHECK(read ? finiteDay(day) : sameBytes(day, before));
    }

    QList<TDayData> days;
    for (int i = 0; i < held; ++i)
        days.append(heldDay(i));
    const QList<TDayData> before = days;
    bool merged = false;
    try {
        merged = MergeDayRows(days, last, text);
    } catch (const Error &) {
        merged = false;   // a date that does not convert changes nothing either
    }
    // A day reply never shortens the history held, nor grows it past the bound.
    FUZZ_CHECK(days.size() >= before.size());
    FUZZ_CHECK(days.size() <= std::max<qsizetype>(before.size(), QuoteRows::MaxDayRecords));
    if (!merged) {
        FUZZ_CHECK(days.size() == before.size());
        for (int i = 0; i < held; ++i)
            FUZZ_CHECK(sameBytes(days.at(i), before.at(i)));
        return;
    }
    FUZZ_CHECK(last >= 0 && last <= held);
    // Records before the reply's first index stay; every record is finite.
    for (int i = 0; i < last; ++i)
        FUZZ_CHECK(sameBytes(days.at(i), before.at(i)));
    for (const TDayData &day : days)
        FUZZ_CHECK(finiteDay(day));
    FUZZ_CHECK(days.size() <= std::max<qsizetype>(held, last + rows.size()));
    // What is taken in agrees with what was held: the record at the index sent keeps its
    // date, and the days from there on follow one another.
    if (last < held)
        FUZZ_CHECK(days.at(last).Date == before.at(last).Date);
    for (qsizetype i = last + 1; i < days.size() && i < last + rows.size(); ++i)
        FUZZ_CHECK(days.at(i).Date > days.at(i - 1).Date);
}

void checkMinuteRows(const QString &text, int held, int count)
{
    QList<QStringView> rows;
    SplitTextViews(u"^", text, rows);

    TArrayTikData ticks;
    for (int i = 0; i < held; ++i)
        ticks.append(heldTick(i));
    const TArrayTikData before = ticks;
    const QuoteRows::MinuteMerge merged = QuoteRows::AppendMinuteRows(ticks, count, text);
    FUZZ_CHECK(ticks.size() <= std::max<qsizetype>(held, QuoteRows::MaxMinuteRecords));
    // A reply whose rows, up to the first that fails, are not each timed after the record
    // before them (the last held, for the first) contradicts what is held.
    bool outOfOrder = false;
    if (count >= 0 && count <= held) {
        double previous = count > 0 ? before.at(count - 1).Time : -std::numeric_limits<double>::infinity();
        for (const QStringView row : rows) {
            TTikData tick;
            const QuoteRows::MinuteRow read = QuoteRows::ReadMinuteRow(fieldsOf(row), tick);
            if (read == QuoteRows::MinuteRow::Failed)
                break;
            if (read == QuoteRows::MinuteRow::Empty)
                continue;
            if (!(tick.Time > previous)) {
                outOfOrder = true;
                break;
            }
            previous = tick.Time;
        }
    }
    if (merged == QuoteRows::MinuteMerge::Refused) {
        FUZZ_CHECK(count < 0 || count > held || rows.size() > QuoteRows::MaxMinuteRecords - count || outOfOrder);
        FUZZ_CHECK(ticks.size() == before.size());
        for (int i = 0; i < held; ++i)
            FUZZ_CHECK(sameBytes(ticks.at(i), before.at(i)));
        return;
    }
    FUZZ_CHECK(!outOfOrder);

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
    const int held = data[0] & 0x0F;
    const int last = held - ((data[0] >> 4) & 0x07) + 1;   // from held + 1 down to held - 6
    const int count = held - (data[1] & 0x07) + 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    checkSnapshot(text);
    checkDayRows(text, held, last);
    checkMinuteRows(text, held, count);
    return 0;
}
