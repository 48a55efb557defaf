#pragma once

// The day chart's state and navigation without any window: the shown stock, its indicator
// series, the bar width and the first visible and selected bars. Ages address the bars:
// 0 is the newest record, a negative age an empty position right of it.

#include "charts/DataFile.h"
#include "charts/DayData.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TDayChartState
{
public:
    static constexpr std::array<int, 6> PriceMAPeriods{5, 10, 30, 60, 120, 240};
    static constexpr std::array<int, 3> VolumeMAPeriods{5, 10, 30};
    static constexpr std::array<int, 2> RsiPeriods{5, 10};
    static constexpr int MinBarWidth = 1;
    static constexpr int MaxBarWidth = 40;

    QString FCode;
    QString FStockName;
    QString FPeriod = QStringLiteral("day");
    std::shared_ptr<IDataFile> FData;   // empty until the first stock is opened
    int FBarWidth = 10;
    int FFirst = 0;               // age at the rightmost visible position
    int FCursor = 0;              // age of the selected bar
    bool FShowSignals = true;
    QString FSignalName;
    std::array<TArrayOfSingle, 6> FPriceAverages;
    std::array<TArrayOfSingle, 3> FVolumeAverages;
    std::array<TArrayOfSingle, 2> FRsiLines;
    float FPriceHigh = 0;
    float FPriceLow = 0;
    float FVolumeHigh = 0;
    float FVolumeLow = 0;
    TArrayTikData FTicks;         // today's minute records of the shown stock

    // Width in pixels of the price pane, which sets the number of visible bars.
    int PaneWidth = 0;

    int VisibleBars() const;
    int Count() const;
    int AgeToIndex(int age) const { return Count() - age - 1; }
    // The record of that age; none for an age below 0 or not below the count.
    const TDayData *RecordOfAge(int age) const;
    // The month (1 to 12) of the record of that age; the record must exist.
    int MonthOfAge(int age) const;
    // The record shown at a position (0 the leftmost, V - 1 the rightmost), also for the
    // positions -1 and V just outside the view; none where the position is empty.
    const TDayData *RecordAtPosition(int position) const;
    int XToBar(int x) const;
    int BarToX(int age) const;

    // Makes the code the shown one; when it changes, the previous stock's minutes go. Answers
    // whether the code changed.
    bool SwitchTo(const QString &code);
    // Switches to the code, opens its day file (a missing file gives no records), clamps the
    // view to it and computes the indicators. Answers whether the code changed. Throws Error
    // when the file cannot be read; the switch is made and no records are held then.
    bool LoadStock(const QString &code);

    // A cache that contradicts the service is loaded once more from the first record, once per
    // opening of a stock: true the first time each is asked for since the shown stock opened.
    bool TakeDayReload() { return !std::exchange(m_dayReloaded, true); }
    bool TakeMinuteReload() { return !std::exchange(m_minutesReloaded, true); }
    // A stock is opened (also the one shown, opened again): each reload may be taken once more.
    void ArmReloads();
    void ClearIndicators();
    void CalcIndicators();

    // These answer what changed, so that the window repaints no more than it must.
    bool SetFirst(int age);                  // true when the view scrolled
    struct CursorChange { bool moved = false; bool scrolled = false; };
    CursorChange SetCursor(int age);
    bool SetBarWidth(int width);             // true when the width and the view changed

    // The texts of header cells 1, 3, 5, 7, 9, 11 and 13 for the bar of that age.
    struct HeaderValues
    {
        QString date, open, high, low, close, change, volume;
    };
    HeaderValues ShowHeaderValues(int age) const;

private:
    bool m_dayReloaded = false;
    bool m_minutesReloaded = false;
    // The records of positions -1 to V, for the view they were looked up for.
    mutable std::vector<const TDayData *> m_positions;
    mutable int m_positionsFirst = 0;
    mutable int m_positionsVisible = -1;
    void CalcPriceAverages();
    void CalcVolumeAverages();
    void CalcRsiLines();
};
