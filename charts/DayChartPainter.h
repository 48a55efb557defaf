#pragma once

// Painting of the day chart's eight cells: the price, volume and indicator panes and the scale
// beside each, from the chart state and the shared display settings.

#include "charts/DayChartState.h"
#include "charts/Canvas.h"

#include <QList>
#include <QRect>

class TDayChartPainter
{
public:
    // A visible bar that may carry a high or low label, with its smoothed extremes.
    struct HighLowCandidate
    {
        int Position = 0;
        float High = 0;
        float Low = 0;
    };

    // showHighLow: the checked state of the settings item "K线高低价标示".
    TDayChartPainter(TDayChartState &state, bool showHighLow);

    // One cell of the grid; rect is the cell's rectangle in grid coordinates.
    void GRIDDrawCell(TCanvas &canvas, int ACol, int ARow, const QRect &rect);

    // Extremes of the visible bars; false when there is no range to draw. Also collects the
    // high and low label candidates while showHighLow is set.
    bool GetPriceRange(float &max, float &min);
    // The price pane's range (noted in the state) and its top and bottom with headroom; false
    // when there is nothing to draw.
    bool PriceScale(float &high, float &low, float &top, float &bottom);
    bool GetVolumeRange(float &max, float &min) const;
    // The volume pane's range (noted in the state) and its top with headroom; false when
    // there is nothing to draw.
    bool VolumeScale(float &high, float &low, float &top);
    bool IsLocalHigh(int entry) const;
    bool IsLocalLow(int entry) const;
    static int PriceToY(const QRect &rect, float value, float max, float min);

    void DrawPricePane(TCanvas &canvas, const QRect &cell);
    void DrawPriceAxis(TCanvas &canvas, const QRect &cell);
    void DrawVolumePane(TCanvas &canvas, const QRect &cell);
    void DrawVolumeAxis(TCanvas &canvas, const QRect &cell);
    void DrawIndicatorPane(TCanvas &canvas, const QRect &cell);
    void DrawTimeAxis(TCanvas &canvas, const QRect &cell, bool withLabels);
    void DrawIndicatorLine(TCanvas &canvas, const TArrayOfSingle &values, TColor color, float bottom,
                           float top, const QRect &pane);

    const QList<HighLowCandidate> &Candidates() const { return m_candidates; }

private:
    // The pane of a cell: shrunk by 2 pixels at the top and the bottom.
    static QRect PaneOf(const QRect &cell);
    // Index 0..9 of the signal named by FSignalName ("sb1" to "sb10", any case), or -1.
    int SignalIndex() const;
    void DrawHighLowLabels(TCanvas &canvas, const QRect &pane, float top, float bottom);
    void DrawSignalMarks(TCanvas &canvas, const QRect &pane, float top, float bottom);
    void DrawCandles(TCanvas &canvas, const QRect &pane, float top, float bottom);

    TDayChartState &m_state;
    bool m_showHighLow;
    QList<HighLowCandidate> m_candidates;
};
