#include "charts/DayChartState.h"

#include "charts/fUtils.h"
#include "platform/DayNumber.h"

#include <algorithm>
#include <cmath>

int TDayChartState::VisibleBars() const
{
    return FBarWidth > 0 ? PaneWidth / FBarWidth : 0;
}

int TDayChartState::Count() const
{
    return FData ? FData->GetCount() : 0;
}

const TDayData *TDayChartState::RecordOfAge(int age) const
{
    return FData ? FData->RecordByAge(age) : nullptr;
}

int TDayChartState::MonthOfAge(int age) const
{
    return DayNumber::toDate(RecordOfAge(age)->Date).month();
}

const TDayData *TDayChartState::RecordAtPosition(int position) const
{
    const int v = VisibleBars();
    if (m_positionsVisible != v || m_positionsFirst != FFirst) {
        m_positions.resize(size_t(v + 2));
        for (int p = -1; p <= v; ++p)
            m_positions[size_t(p + 1)] = RecordOfAge(v + FFirst - p - 1);
        m_positionsVisible = v;
        m_positionsFirst = FFirst;
    }
    if (position < -1 || position > v)
        return RecordOfAge(v + FFirst - position - 1);
    return m_positions[size_t(position + 1)];
}

int TDayChartState::XToBar(int x) const
{
    const int w = FBarWidth;
    if (w <= 0)
        return FFirst;
    const float slot = float(x - w / 2) / float(w);
    return VisibleBars() + FFirst - int(std::nearbyint(slot)) - 1;
}

int TDayChartState::BarToX(int age) const
{
    const int w = FBarWidth;
    return (VisibleBars() + FFirst - age - 1) * w + w / 2;
}

bool TDayChartState::SwitchTo(const QString &code)
{
    if (code == FCode)
        return false;
    FTicks.clear();
    FCode = code;
    ArmReloads();
    return true;
}

void TDayChartState::ArmReloads()
{
    m_dayReloaded = false;
    m_minutesReloaded = false;
}

bool TDayChartState::LoadStock(const QString &code)
{
    const bool codeChanged = SwitchTo(code);
    FShowSignals = true;
    // The old records and indicators go before the new file is read: a stock is never held
    // twice, not even while it is reloaded.
    ClearIndicators();
    m_positionsVisible = -1;
    FData.reset();
    FData = std::make_shared<TDataFile>(FCode, FPeriod);

    const int count = Count();
    if (count - 1 < FCursor) {
        FFirst = count - VisibleBars();
        FCursor = count - 1;
    }
    FFirst = std::max(FFirst, 0);
    FCursor = std::max(FCursor, 0);
    CalcIndicators();
    return codeChanged;
}

void TDayChartState::ClearIndicators()
{
    // Emptied with their memory: clear() would keep a long stock's capacity for the next one.
    for (auto &line : FPriceAverages)
        line = TArrayOfSingle();
    for (auto &line : FVolumeAverages)
        line = TArrayOfSingle();
    for (auto &line : FRsiLines)
        line = TArrayOfSingle();
}

void TDayChartState::CalcIndicators()
{
    CalcPriceAverages();
    CalcVolumeAverages();
    CalcRsiLines();
}

void TDayChartState::CalcPriceAverages()
{
    if (!FData)
        return;
    const TArrayOfSingle closes = FData->GetCloseArray();
    for (size_t i = 0; i < PriceMAPeriods.size(); ++i)
        MovingAverage(closes, PriceMAPeriods[i], FPriceAverages[i]);
}

void TDayChartState::CalcVolumeAverages()
{
    if (!FData)
        return;
    const TArrayOfSingle volumes = FData->GetVolumeArray();
    for (size_t i = 0; i < VolumeMAPeriods.size(); ++i)
        MovingAverage(volumes, VolumeMAPeriods[i], FVolumeAverages[i]);
}

void TDayChartState::CalcRsiLines()
{
    if (!FData)
        return;
    const TArrayOfSingle changes = FData->GetChangeArray();
    if (changes.isEmpty())
        return;
    for (size_t i = 0; i < RsiPeriods.size(); ++i)
        RsiLine(changes, RsiPeriods[i], FRsiLines[i]);
}

bool TDayChartState::SetFirst(int age)
{
    if (!FData)
        return false;
    const int v = VisibleBars();
    const int first = std::max(-std::max(1, v / 8), std::min(Count() - v, age));
    if (first == FFirst)
        return false;
    FFirst = first;
    return true;
}

TDayChartState::CursorChange TDayChartState::SetCursor(int age)
{
    CursorChange change;
    if (!FData)
        return change;
    const int v = VisibleBars();
    const int cursor = std::max(-std::max(1, v / 8), std::min(Count() - 1, age));
    if (cursor == FCursor)
        return change;
    // Leaving the view moves it by as many bars as the cursor moves.
    if (cursor < FFirst || cursor > FFirst + v - 1)
        change.scrolled = SetFirst(FFirst + cursor - FCursor);
    FCursor = cursor;
    change.moved = true;
    return change;
}

bool TDayChartState::SetBarWidth(int width)
{
    int b = std::max(MinBarWidth, std::min(MaxBarWidth, width));
    if (b > 1)
        b = (b / 2) * 2;
    if (b == FBarWidth || !FData)
        return false;
    FBarWidth = b;
    // The cursor in the middle of the view where the data allow; with fewer records than
    // positions the records start at the left edge.
    const int v = VisibleBars();
    FFirst = std::min(std::max(0, FCursor - v / 2), Count() - v);
    FCursor = std::max(FCursor, FFirst);
    return true;
}

TDayChartState::HeaderValues TDayChartState::ShowHeaderValues(int age) const
{
    HeaderValues values;
    if (!FData)
        return values;
    const TDayData *record = RecordOfAge(age);
    if (!record) {
        // An empty position shows its age; without any day there is no age to show, not even
        // while the days are still on their way.
        if (Count() > 0)
            values.date = QString::number(FCursor);
        return values;
    }
    values.date = DayNumber::toDate(record->Date).toString(QStringLiteral("yyyy-MM-dd"));
    values.open = FormatValue(2, false, false, record->Open);
    values.high = FormatValue(2, false, false, record->High);
    values.low = FormatValue(2, false, false, record->Low);
    values.close = FormatValue(2, false, false, record->Close);
    if (const TDayData *previous = RecordOfAge(age + 1)) {
        // Prices from the service may be anything; an overflowing difference shows nothing
        // rather than "inf".
        const double change = double(record->Close) - double(previous->Close);
        if (std::isfinite(change))
            values.change = FormatValue(2, true, true, change);
    }
    const int volumeDecimals = FCode.contains(QStringLiteral("指数")) ? 2 : 0;
    values.volume = FormatValue(volumeDecimals, false, false, record->Volume);
    return values;
}
