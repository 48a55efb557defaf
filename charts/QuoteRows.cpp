#include "charts/QuoteRows.h"

#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/ShortDate.h"
#include "service/appserver.h"

#include <QTime>

#include <cmath>

namespace QuoteRows {

float Number(const QString &field)
{
    const std::optional<double> value = NumberText::toFloat(field);
    if (!value || !std::isfinite(*value))
        return 0;
    const auto single = static_cast<float>(*value);
    return std::isfinite(single) ? single : 0;
}

double DateTime(const QString &field)
{
    const QDateTime moment = ShortDate::strToDateTime(field);
    if (!moment.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date and time").arg(field));
    return DayNumber::fromDateTime(moment);
}

std::optional<TQuoteSnapshot> ReadSnapshot(const QString &text)
{
    const QStringList fields = SplitFields(text);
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

// To the nearest whole number, a half to the even neighbour.
float Whole(float value)
{
    return std::nearbyint(value);
}

} // namespace

bool ReadDayRow(const QStringList &fields, TDayData &day)
{
    if (fields.size() < DayRowFields)
        return false;
    TDayData read;
    read.Date = DateTime(fields.at(1));
    read.Open = Number(fields.at(2));
    read.High = Number(fields.at(3));
    read.Low = Number(fields.at(4));
    read.Close = Number(fields.at(5));
    read.Volume = Whole(Number(fields.at(6)) / 10000.0f);
    read.Turnover = Whole(Number(fields.at(7)) / 10000.0f);
    read.Signals[0] = Whole(Number(fields.at(8)));
    for (int i = 1; i < 10; ++i)
        read.Signals[i] = Number(fields.at(8 + i));
    day = read;
    return true;
}

bool MergeDayRows(QList<TDayData> &days, int last, const QString &text)
{
    if (last < 0 || last > days.size())
        return false;
    const QStringList rows = SplitRows(text);
    if (rows.size() > MaxDayRecords - last)
        return false;
    qsizetype i = last;
    for (const QString &row : rows) {
        TDayData day;
        if (!ReadDayRow(SplitFields(row), day))
            continue;
        if (days.size() < i + 1)
            days.resize(i + 1);
        days[i] = day;
        ++i;
    }
    return true;
}

MinuteRow ReadMinuteRow(const QStringList &fields, TTikData &tick)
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

MinuteMerge AppendMinuteRows(TArrayTikData &ticks, int count, const QString &text, QStringList *tradeLines)
{
    if (count < 0 || count > ticks.size())
        return MinuteMerge::Refused;
    const QStringList rows = SplitRows(text);
    if (rows.size() > MaxMinuteRecords - count)
        return MinuteMerge::Refused;
    if (tradeLines)
        tradeLines->clear();
    qsizetype i = count;
    for (qsizetype j = 0; j < rows.size(); ++j) {
        TTikData tick;
        const MinuteRow read = ReadMinuteRow(SplitFields(rows.at(j)), tick);
        if (read == MinuteRow::Failed)
            return MinuteMerge::Failed;
        if (read == MinuteRow::Empty)
            continue;
        if (ticks.size() < i + 1)
            ticks.resize(i + 1);
        ticks[i] = tick;
        ++i;
        if (tradeLines && j >= rows.size() - 10)
            tradeLines->append(TradeLine(tick));
    }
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
    const QDateTime moment = DayNumber::toDateTime(time);
    if (moment.isValid() && moment.time().hour() >= market.AfternoonHour)
        return time - market.AfternoonShiftMinutes / 1440.0;
    return time;
}

} // namespace QuoteRows
