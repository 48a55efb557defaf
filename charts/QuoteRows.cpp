#include "charts/QuoteRows.h"

#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/ShortDate.h"
#include "service/ReplyByteSplitter.h"
#include "service/ReplyText.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace QuoteRows {

namespace {

const QDate Epoch(1899, 12, 30);

// Plain decimal text ("-12.345"), read exactly as the general conversion reads it: up to 15
// significant digits and 22 decimals the quotient of two exact doubles is correctly rounded.
// Anything else is left to the general conversion.
std::optional<double> PlainDecimal(QStringView text)
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < size && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    quint64 mantissa = 0;
    int significant = 0;
    int decimals = 0;
    bool dot = false;
    bool digit = false;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (mantissa != 0 || c != u'0')
                ++significant;
            if (significant > 15)
                return std::nullopt;
            mantissa = mantissa * 10 + (c - u'0');
            decimals += dot ? 1 : 0;
            digit = true;
        } else if (c == u'.' && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit || decimals > 22)
        return std::nullopt;
    const double value = double(mantissa) / Powers[decimals];
    return negative ? -value : value;
}

int TwoDigits(QStringView text, qsizetype at)
{
    const char16_t a = text[at].unicode();
    const char16_t b = text[at + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" under the short date format "yyyy-MM-dd", the form
// every reply uses; anything else is left to the general conversion.
std::optional<double> PlainDateTime(QStringView text)
{
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    static const QString Format = QStringLiteral("yyyy-MM-dd");
    if (ShortDate::format() != Format || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int century = TwoDigits(text, 0);
    const int year = TwoDigits(text, 2);
    const QDate date(century * 100 + year, TwoDigits(text, 5), TwoDigits(text, 8));
    if (century < 19 || year < 0 || !date.isValid())
        return std::nullopt;
    const double days = double(Epoch.daysTo(date));
    if (text.size() == 10)
        return days;
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int hour = TwoDigits(text, 11);
    const int minute = TwoDigits(text, 14);
    const int second = TwoDigits(text, 17);
    if (!QTime::isValid(hour, minute, second))
        return std::nullopt;
    return days + double((hour * 3600 + minute * 60 + second) * 1000) / 86400000.0;
}

// A number field at full precision: text that does not convert, or a value that is not
// finite, counts as 0.
double Decimal(QStringView field)
{
    std::optional<double> value = PlainDecimal(field);
    if (!value)
        value = NumberText::toFloat(field);
    return value && std::isfinite(*value) ? *value : 0;
}

// A value stored as a Single; one beyond the Single's range counts as 0.
float Single(double value)
{
    const auto single = static_cast<float>(value);
    return std::isfinite(single) ? single : 0;
}

// To the nearest whole number, a half to the even neighbour, rounded once from the full
// value: a Single holds every whole number only up to 2^24, so reading or dividing in
// single precision first would already have moved the value.
float Whole(double value)
{
    return Single(std::nearbyint(value));
}

} // namespace

float Number(QStringView field)
{
    return Single(Decimal(field));
}

double DateTime(QStringView field)
{
    if (const std::optional<double> plain = PlainDateTime(field))
        return *plain;
    const QDateTime moment = ShortDate::strToDateTime(field.toString());
    if (!moment.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date and time").arg(field));
    return DayNumber::fromDateTime(moment);
}

std::optional<TQuoteSnapshot> ReadSnapshot(const QString &text)
{
    QList<QStringView> fields;
    SplitTextViews(u"|", text, fields);
    if (fields.size() < SnapshotFields)
        return std::nullopt;
    TQuoteSnapshot quote;
    try {
        quote.Time = DateTime(fields.at(3));
    } catch (const Error &) {
        return std::nullopt;
    }
    quote.PrevClose = Number(fields.at(5));
    quote.Open = Number(fields.at(6));
    quote.High = Number(fields.at(7));
    quote.Low = Number(fields.at(8));
    quote.Price = Number(fields.at(9));
    quote.Volume = Number(fields.at(10));
    quote.Value11 = Number(fields.at(11));
    quote.Value12 = Number(fields.at(12));
    for (int i = 0; i < 10; ++i) {
        quote.Bids[i] = Number(fields.at(17 + i));
        quote.Asks[i] = Number(fields.at(27 + i));
    }
    return quote;
}

namespace {

QList<QStringView> Split(QStringView separators, QStringView text)
{
    QList<QStringView> items;
    SplitTextViews(separators, text, items);
    return items;
}

} // namespace

bool ReadDayRow(const QList<QStringView> &fields, TDayData &day)
{
    if (fields.size() < DayRowFields)
        return false;
    TDayData read;
    read.Date = DateTime(fields.at(1));
    read.Open = Number(fields.at(2));
    read.High = Number(fields.at(3));
    read.Low = Number(fields.at(4));
    read.Close = Number(fields.at(5));
    read.Volume = Whole(Decimal(fields.at(6)) / 10000.0);
    read.Turnover = Whole(Decimal(fields.at(7)) / 10000.0);
    read.Signals[0] = Whole(Decimal(fields.at(8)));
    for (int i = 1; i < 10; ++i)
        read.Signals[i] = Number(fields.at(8 + i));
    day = read;
    return true;
}

QDate LatestQuoteDay()
{
    return Clock::now().date().addDays(1);
}

namespace {

// The calendar day of a row or record: a day number may carry a time of day.
QDate DayOf(double dayNumber)
{
    return DayNumber::toDate(dayNumber);
}

bool DatedAfter(double dayNumber, const QDate &latest)
{
    const QDate day = DayOf(dayNumber);
    return !day.isValid() || day > latest;
}

DayReply Read(DayReplyRead read)
{
    DayReply reply;
    reply.read = read;
    return reply;
}

} // namespace

DayReply ReadDayReply(int last, const TDayData *heldAtLast, QByteArrayView bytes, const QDate &latest)
{
    if (last < 0)
        return Read(DayReplyRead::Refused);
    // Counted on the bytes before a row is decoded: a reply of millions of tiny rows costs
    // no more than its own bytes.
    ReplyByteSplitter rows(bytes, '^');
    const qsizetype maxRows = qsizetype(MaxDayRecords) - last;
    qsizetype count = 0;
    while (rows.next()) {
        if (++count > maxRows)
            return Read(DayReplyRead::Refused);
    }
    rows.restart();

    // The reply begins with the record at the index sent, when one is held, and its days
    // follow one another. A reply that says otherwise cannot be placed: taking it in would
    // put every later reply at the wrong index.
    DayReply reply = Read(DayReplyRead::Taken);
    QList<QStringView> fields;
    while (const std::optional<QByteArrayView> row = rows.next()) {
        if (row->size() > MaxDayRowBytes)
            return Read(DayReplyRead::Refused);
        const QString text = rows.text(*row);
        fields.clear();
        SplitTextViews(u"|", text, fields);
        TDayData day;
        if (!ReadDayRow(fields, day))
            continue;
        if (DatedAfter(day.Date, latest))
            return Read(DayReplyRead::Refused);
        if (reply.records.isEmpty()) {
            if (heldAtLast && DayOf(day.Date) != DayOf(heldAtLast->Date))
                return Read(DayReplyRead::Contradicts);
        } else if (!(DayOf(day.Date) > DayOf(reply.records.last().Date))) {
            return Read(DayReplyRead::Refused);
        }
        reply.records.append(day);
    }
    if (reply.records.isEmpty() && heldAtLast)
        return Read(DayReplyRead::Contradicts);
    return reply;
}

MinuteRow ReadMinuteRow(const QList<QStringView> &fields, TTikData &tick)
{
    if (fields.isEmpty())
        return MinuteRow::Empty;
    if (fields.size() < MinuteRowFields)
        return MinuteRow::Failed;
    TTikData read;
    try {
        read.Time = DateTime(fields.at(1));
    } catch (const Error &) {
        return MinuteRow::Failed;
    }
    read.Values[TTikData::PriceIndex] = Number(fields.at(2));
    read.Values[TTikData::Field3Index] = Number(fields.at(3));
    read.Values[TTikData::TurnoverIndex] = Number(fields.at(4));
    read.Values[TTikData::VolumeIndex] = Number(fields.at(5));
    for (int k = 0; k < 6; ++k) {
        read.Values[13 + k] = Number(fields.at(7 + k));
        read.Values[21 + k] = Number(fields.at(13 + k));
    }
    tick = read;
    return MinuteRow::Read;
}

MinuteMerge AppendMinuteRows(TArrayTikData &ticks, int count, const QString &text, const QDate &latest)
{
    if (count < 0 || count > ticks.size())
        return MinuteMerge::Refused;
    const QList<QStringView> rows = Split(u"^", text);
    if (rows.size() > MaxMinuteRecords - count)
        return MinuteMerge::Refused;
    // The reply brings the minutes after the last one held, each later than the one before.
    TArrayTikData taken;
    const auto takeIn = [&] {
        if (ticks.size() < count + taken.size())
            ticks.resize(count + taken.size());
        std::copy(taken.cbegin(), taken.cend(), ticks.begin() + count);
    };
    QList<QStringView> fields;
    for (const QStringView row : rows) {
        fields.clear();
        SplitTextViews(u"|", row, fields);
        TTikData tick;
        const MinuteRow read = ReadMinuteRow(fields, tick);
        if (read == MinuteRow::Failed) {
            takeIn();
            return MinuteMerge::Failed;
        }
        if (read == MinuteRow::Empty)
            continue;
        if (DatedAfter(tick.Time, latest))
            return MinuteMerge::Refused;
        if (taken.isEmpty()) {
            if (count > 0 && !(tick.Time > ticks.at(count - 1).Time))
                return MinuteMerge::Contradicts;
        } else if (!(tick.Time > taken.last().Time)) {
            return MinuteMerge::Refused;
        }
        taken.append(tick);
    }
    takeIn();
    return MinuteMerge::Taken;
}

QString TradeLine(const TTikData &tick)
{
    const QString time = DayNumber::toDateTime(tick.Time).time().toString(QStringLiteral("H:mm:ss"));
    return time + QStringLiteral("  ") + QString::number(double(tick.Price()), 'f', 2) + QStringLiteral(" (")
        + QString::number(std::round(double(tick.Volume())), 'f', 0) + QStringLiteral("手)");
}

double ChartX(double time, const TMarketDescription &market)
{
    if (!std::isfinite(time))
        return time;
    // The hour straight from the fraction of the day (whatever the sign of the day number),
    // to the millisecond as the day numbers are read: this runs for every point drawn.
    const double magnitude = std::fabs(time);
    const double milliseconds = std::round((magnitude - std::floor(magnitude)) * 86400000.0);
    const int hour = int(milliseconds / 3600000.0);
    if (hour >= market.AfternoonHour)
        return time - market.AfternoonShiftMinutes / 1440.0;
    return time;
}

} // namespace QuoteRows
