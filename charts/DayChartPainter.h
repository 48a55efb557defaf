#pragma once

// Painting of the day chart's eight cells: the price, volume and indicator panes and the scale
// beside each, from the chart state and the shared display settings.

#include "charts/DayChartState.h"
#include "charts/Canvas.h"

#include <QList>
#include <QRect>

#include <optional>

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

    // Extremes of the visible bars, noted in the state as the pane's range; false (and
    // nothing noted) when there is no range to draw. The price range also collects the high
    // and low label candidates while showHighLow is set.
    bool GetPriceRange(float &max, float &min);
    bool GetVolumeRange(float &max, float &min);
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
    // Where a pane's values lie: its rectangle, the extremes of the visible bars, and the
    // values at its top and bottom edges (the extremes with headroom).
    struct PaneScale
    {
        QRect pane;
        float high = 0;
        float low = 0;
        float top = 0;
        float bottom = 0;
    };

    // The pane of a cell: shrunk by 2 pixels at the top and the bottom.
    static QRect PaneOf(const QRect &cell);
    // The price pane's scale in the cell; nothing when there is nothing to draw.
    std::optional<PaneScale> PriceScale(const QRect &cell);
    // The volume pane's scale in the cell (its bottom is the lowest volume); nothing when there
    // is nothing to draw.
    std::optional<PaneScale> VolumeScale(const QRect &cell);
    // The scale with those edges, in the pane of the cell; nothing when the edges cannot be
    // mapped (not finite, or no height between them).
    static std::optional<PaneScale> WithEdges(PaneScale scale, float top, float bottom, const QRect &cell);
    enum class ScaleMarks {
        GridLines,   // across the pane, when the grid is shown
        Axis,        // the labelled levels in the scale cell beside the pane
    };
    // Draws those marks of the scale, when there is one, and gives the scale back.
    static std::optional<PaneScale> DrawScale(TCanvas &canvas, const std::optional<PaneScale> &scale, ScaleMarks marks);
    // Index 0..9 of the signal named by FSignalName ("sb1" to "sb10", any case), or -1.
    int SignalIndex() const;
    void DrawHighLowLabels(TCanvas &canvas, const QRect &pane, float top, float bottom);
    void DrawSignalMarks(TCanvas &canvas, const QRect &pane, float top, float bottom);
    void DrawCandles(TCanvas &canvas, const QRect &pane, float top, float bottom);

    TDayChartState &m_state;
    bool m_showHighLow;
    QList<HighLowCandidate> m_candidates;
};
