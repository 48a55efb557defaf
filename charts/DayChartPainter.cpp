/*
 * Paints the day chart's cells: GRIDDrawCell picks, by column and row, a pane (column 0) or the
 * scale beside it (column 1). Each pane first builds a PaneScale from the visible records;
 * GetPriceRange and GetVolumeRange also write the extremes into the shared TDayChartState. The
 * pane then draws grid lines or axis labels, and then its content. GetPriceRange also refills
 * m_candidates, which IsLocalHigh, IsLocalLow and DrawHighLowLabels read, so the price scale must
 * be built before the labels. Filled rectangles are grouped by colour in ColorBatch so that a
 * pane's bars take a few QPainter calls.
 */
#include "charts/DayChartPainter.h"

#include "charts/PaneMapping.h"
#include "charts/fUtils.h"
#include "platform/DayNumber.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr TColor GridColor = clBlack;
constexpr TColor FrameColor = 0x00008000;
constexpr TColor HighLabelColor = 0x000080FF;
constexpr TColor LowLabelColor = 0x00C0C000;
// Start values for the max/min scans: any finite float replaces them. A scan that finds no record
// leaves max below min, which the range functions treat as "no range".
constexpr float LowestSingle = -3.4e38f;
constexpr float HighestSingle = 3.4e38f;

// The pixels of a line from (x, y1) toward (x, y2), the end point excluded.
QRect verticalRun(int x, int y1, int y2)
{
    // Equal ends give an empty QRect, which ColorBatch::add drops. For example, y1=5, y2=8 covers
    // rows 5..7, and y1=8, y2=5 covers rows 6..8.
    if (y1 == y2)
        return {};
    if (y1 < y2)
        return QRect(x, y1, 1, y2 - y1);
    return QRect(x, y2 + 1, 1, y1 - y2);
}

// The pixels of a line from (x1, y) toward (x2, y), the end point excluded.
QRect horizontalRun(int x1, int x2, int y)
{
    if (x1 == x2)
        return {};
    if (x1 < x2)
        return QRect(x1, y, x2 - x1, 1);
    return QRect(x2 + 1, y, x1 - x2, 1);
}

// A padded value range that a pane can map: finite, and not empty.
bool usableRange(float top, float bottom)
{
    // The difference is checked on its own because two finite edges can still overflow. For
    // example, top=3e38 and bottom=-3e38 give a float difference of infinity, and such a range
    // cannot be mapped to pixels.
    return std::isfinite(top) && std::isfinite(bottom) && std::isfinite(top - bottom) && top > bottom;
}

// Rectangles of one colour, drawn in one call.
class ColorBatch
{
public:
    // Finds the colour's group by linear search, which stays cheap with the few colours a pane
    // uses. Empty rectangles never reach a group.
    void add(TColor color, const QRect &rect)
    {
        if (rect.isEmpty())
            return;
        for (auto &group : m_groups) {
            if (group.color == color) {
                group.rects.append(rect);
                return;
            }
        }
        // A new colour is appended, so groups are drawn in the order their colours first appeared.
        m_groups.append({color, {rect}});
    }
    // NoPen lets each brush fill exactly the rectangle's pixels without an outline. save/restore
    // leaves the canvas painter's pen and brush as they were.
    void draw(QPainter &painter) const
    {
        painter.save();
        painter.setPen(Qt::NoPen);
        for (const auto &group : m_groups) {
            painter.setBrush(ColorFromTColor(group.color));
            painter.drawRects(group.rects.constData(), int(group.rects.size()));
        }
        painter.restore();
    }

private:
    struct Group
    {
        TColor color;
        QList<QRect> rects;
    };
    // Up to four groups live inline without a heap allocation.
    QVarLengthArray<Group, 4> m_groups;
};

} // namespace

TDayChartPainter::TDayChartPainter(TDayChartState &state, bool showHighLow)
    : m_state(state)
    , m_showHighLow(showHighLow)
{
}

QRect TDayChartPainter::PaneOf(const QRect &cell)
{
    return Rect(cell.left(), cell.top() + 2, RectRight(cell), RectBottom(cell) - 2);
}

int TDayChartPainter::PriceToY(const QRect &rect, float value, float max, float min)
{
    return ValueToY(rect, value, max, min);
}

// Row 0 gets only its frame and background. Column 1, row 3 labels the levels 80, 50 and 20 on a
// fixed 0..100 range, the same levels DrawIndicatorPane draws as dotted lines.
void TDayChartPainter::GRIDDrawCell(TCanvas &canvas, int ACol, int ARow, const QRect &rect)
{
    // Neighbouring frames share their border line.
    const QRect cell = Rect(rect.left(), rect.top(), RectRight(rect) + (ACol == 0 ? 1 : 0),
                            RectBottom(rect) + (ARow <= 2 ? 1 : 0));
    // The frame is drawn with FrameColor and filled with GridColor, so each cell's old picture is
    // wiped before its pane draws.
    SetCanvasPen(canvas, FrameColor, 1, psSolid, pmCopy);
    SetCanvasBrush(canvas, GridColor, bsSolid);
    canvas.Rectangle(cell);

    if (ACol == 0) {
        switch (ARow) {
        case 1: DrawPricePane(canvas, cell); break;
        case 2: DrawVolumePane(canvas, cell); break;
        case 3: DrawIndicatorPane(canvas, cell); break;
        default: break;
        }
    } else {
        switch (ARow) {
        case 1: DrawPriceAxis(canvas, cell); break;
        case 2: DrawVolumeAxis(canvas, cell); break;
        case 3:
            DrawScaleLabels(canvas, cell, MakeSingleArray({80, 50, 20}), 0, 100, 0, 100);
            break;
        default: break;
        }
    }
}

// m_candidates is emptied on every call, even when collection is off. Only positions 0..v-1 that
// hold a record count. The state's FPriceHigh/FPriceLow change only when true is returned.
bool TDayChartPainter::GetPriceRange(float &max, float &min)
{
    max = LowestSingle;
    min = HighestSingle;
    m_candidates.clear();
    const int v = m_state.VisibleBars();
    for (int i = 0; i < v; ++i) {
        const TDayData *record = m_state.RecordAtPosition(i);
        if (!record)
            continue;
        max = std::max(max, record->High);
        min = std::min(min, record->Low);
        if (m_showHighLow) {
            HighLowCandidate entry{i, record->High, record->Low};
            if (!m_candidates.isEmpty()) {
                const HighLowCandidate &previous = m_candidates.constLast();
                // Each candidate after the first blends in 0.05% of the previous candidate's
                // smoothed value. For example, a raw high of 10 after a smoothed high of 20
                // becomes 0.9995*10 + 0.0005*20 = 10.005.
                entry.High = float(0.9995 * double(record->High) + 0.0005 * double(previous.High));
                entry.Low = float(0.9995 * double(record->Low) + 0.0005 * double(previous.Low));
            }
            m_candidates.append(entry);
        }
    }
    // Catches both no visible record (max stays at LowestSingle) and a flat range where every high
    // equals every low.
    if (max <= min)
        return false;
    m_state.FPriceHigh = max;
    m_state.FPriceLow = min;
    return true;
}

namespace {

// The entries a candidate is compared with: a entries on each side.
std::pair<int, int> candidateWindow(int entry, int count, int visibleBars)
{
    // Window half-width grows with the view. For example, 400 visible bars give a = 20, so entry 5
    // is compared with entries 0..25. The window counts candidate entries, not screen positions,
    // and empty positions are not counted.
    const int a = std::max(10, visibleBars / 20);
    return {std::max(0, entry - a), std::min(count - 1, entry + a)};
}

} // namespace

bool TDayChartPainter::IsLocalHigh(int entry) const
{
    // Local high means no entry in the window has a larger smoothed High. Equal values tie, and
    // each tied entry counts as a high.
    const auto [from, to] = candidateWindow(entry, int(m_candidates.size()), m_state.VisibleBars());
    float highest = LowestSingle;
    for (int k = from; k <= to; ++k)
        highest = std::max(highest, m_candidates.at(k).High);
    return m_candidates.at(entry).High == highest;
}

bool TDayChartPainter::IsLocalLow(int entry) const
{
    const auto [from, to] = candidateWindow(entry, int(m_candidates.size()), m_state.VisibleBars());
    float lowest = HighestSingle;
    for (int k = from; k <= to; ++k)
        lowest = std::min(lowest, m_candidates.at(k).Low);
    return m_candidates.at(entry).Low == lowest;
}

// Same scan as the price range, without candidates. A constant volume across the view returns
// false and draws no volume pane.
bool TDayChartPainter::GetVolumeRange(float &max, float &min)
{
    max = LowestSingle;
    min = HighestSingle;
    const int v = m_state.VisibleBars();
    for (int i = 0; i < v; ++i) {
        if (const TDayData *record = m_state.RecordAtPosition(i)) {
            max = std::max(max, record->Volume);
            min = std::min(min, record->Volume);
        }
    }
    if (max <= min)
        return false;
    m_state.FVolumeHigh = max;
    m_state.FVolumeLow = min;
    return true;
}

// Drawing order sets what covers what: month lines, grid lines, labels and signal marks first,
// then candles over them, then average lines on top. Any std::exception stops the rest of the
// pane.
void TDayChartPainter::DrawPricePane(TCanvas &canvas, const QRect &cell)
{
    try {
        if (ShowTimeAxis)
            DrawTimeAxis(canvas, cell, true);
        const std::optional<PaneScale> scale = DrawScale(canvas, PriceScale(cell), ScaleMarks::GridLines);
        if (!scale)
            return;
        // Binds in PaneScale's field order: pane, high, low, top, bottom.
        const auto &[pane, high, low, top, bottom] = *scale;
        if (m_showHighLow)
            DrawHighLowLabels(canvas, pane, top, bottom);
        DrawSignalMarks(canvas, pane, top, bottom);
        DrawCandles(canvas, pane, top, bottom);
        if (ShowAverage) {
            // Slot i pairs FPriceAverages[i] with LineColors[i]. A period of 0 or less leaves that
            // line out.
            for (size_t i = 0; i < TDayChartState::PriceMAPeriods.size(); ++i) {
                if (TDayChartState::PriceMAPeriods[i] > 0)
                    DrawIndicatorLine(canvas, m_state.FPriceAverages[i], LineColors[i], bottom, top, pane);
            }
        }
    } catch (const std::exception &) {
        // The pane keeps what was drawn so far.
    }
}

// A candidate that is both a local high and a local low gets only the high label. All highs are
// drawn before all lows.
void TDayChartPainter::DrawHighLowLabels(TCanvas &canvas, const QRect &pane, float top, float bottom)
{
    canvas.Font.Name = QStringLiteral("ARIAL");
    canvas.Font.Height = 13;
    canvas.Pen.Color = GridColor;
    const int w = m_state.FBarWidth;
    QList<int> highs;
    QList<int> lows;
    for (int j = 0; j < m_candidates.size(); ++j) {
        if (IsLocalHigh(j))
            highs.append(j);
        else if (IsLocalLow(j))
            lows.append(j);
    }
    auto drawLabel = [&](const HighLowCandidate &entry, float value, bool isHigh) {
        const QString text = FormatValue(2, false, false, value);
        const int tw = canvas.TextWidth(text);
        const int th = canvas.TextHeight(text);
        const int y = PriceToY(pane, value, top, bottom);
        // Centres the label on the bar, then clamps it inside the pane. For example, bar width 6,
        // position 10 and text width 30 give left = 60 + 3 - 15 = 48.
        int left = entry.Position * w + w / 2 - tw / 2;
        // A high label's box ends at y+1, so it sits above the price. A low label's box starts at
        // y+1, so it hangs below.
        const int labelTop = isHigh ? y + 1 - th : y + 1;
        left = std::min(RectRight(pane) - tw - 1, std::max(left, 1));
        const QRect box = Rect(left, labelTop, left + tw + 2, labelTop + th);
        const TColor color = isHigh ? HighLabelColor : LowLabelColor;
        // DecimalUnderline only chooses which helper draws the label. Position and colours are the
        // same either way.
        if (DecimalUnderline)
            DrawCellText(canvas, box, text, color, GridColor, 2, 0, false);
        else
            DrawTextBoxXor(canvas, box, text, canvas.Font.Height, color, GridColor, 2, 0, true, false);
    };
    for (int j : highs)
        drawLabel(m_candidates.at(j), m_candidates.at(j).High, true);
    for (int j : lows)
        drawLabel(m_candidates.at(j), m_candidates.at(j).Low, false);
}

int TDayChartPainter::SignalIndex() const
{
    // Case-insensitive match against "sb1".."sb10". For example, "SB3" gives 2, and any other name
    // gives -1.
    for (int k = 1; k <= 10; ++k) {
        if (m_state.FSignalName.compare(QStringLiteral("sb") + QString::number(k), Qt::CaseInsensitive) == 0)
            return k - 1;
    }
    return -1;
}

void TDayChartPainter::DrawSignalMarks(TCanvas &canvas, const QRect &pane, float top, float bottom)
{
    // The whole font, whatever the panes drawn before set: a CJK glyph of 12 pixels made bold
    // merges its strokes.
    canvas.Font.Name = QStringLiteral("宋体");
    // The font is set before the FShowSignals check, so the candles and lines that follow see the
    // same font whether or not marks are drawn.
    canvas.Font.Height = 12;
    canvas.Font.Bold = false;
    canvas.Font.Underline = false;
    if (!m_state.FShowSignals)
        return;
    const int k = SignalIndex();
    if (k < 0)
        return;
    try {
        const int v = m_state.VisibleBars();
        const int w = m_state.FBarWidth;
        // The rightmost position carries no mark.
        for (int p = 0; p <= v - 2; ++p) {
            const TDayData *record = m_state.RecordAtPosition(p);
            const TDayData *older = m_state.RecordAtPosition(p - 1);   // a day older
            if (!record || !older)
                continue;
            const float s = record->Signals[k];
            const float olderSignal = older->Signals[k];
            // A mark needs a strict change of sign from the older day. A zero on either day gives
            // no mark.
            const bool buy = s > 0 && olderSignal < 0;
            const bool sell = s < 0 && olderSignal > 0;
            if (!buy && !sell)
                continue;
            const QString mark = buy ? QStringLiteral("买") : QStringLiteral("卖");
            const int tw = canvas.TextWidth(mark);
            const int th = canvas.TextHeight(mark);
            int left = p * w + w / 2 - tw / 2;
            // A buy mark starts 11 pixels below the low's row. A sell mark ends 9 pixels above the
            // high's row.
            const int markTop = buy ? PriceToY(pane, record->Low, top, bottom) + 11
                                    : PriceToY(pane, record->High, top, bottom) - th - 9;
            left = std::min(RectRight(pane) - tw - 1, std::max(left, 1));
            DrawCellText(canvas, Rect(left, markTop, left + tw + 2, markTop + th), mark, buy ? clRed : clLime,
                         GridColor, 2, 0, false);
        }
    } catch (const std::exception &) {
        // The remaining marks are skipped; the candles still follow.
    }
}

// Colour follows the open and close rows: red when the open's row lies below the close's row, aqua
// when above, lime when equal. Bars wider than 2 get white wicks and a filled body. Red bodies get
// their inside repainted in GridColor, which leaves an outline. Bars 2 wide get a coloured
// high-low stroke and a white close tick reaching to the next bar's centre. Narrower bars get only
// the stroke.
void TDayChartPainter::DrawCandles(TCanvas &canvas, const QRect &pane, float top, float bottom)
{
    SetCanvasPen(canvas, GridColor, 1, psSolid, pmCopy);
    SetCanvasBrush(canvas, GridColor, bsSolid);
    const int v = m_state.VisibleBars();
    const int w = m_state.FBarWidth;
    // All white strokes first, then the coloured ones: the bars of neighbouring positions never
    // cover each other, so this gives what drawing bar by bar gives, in a few calls.
    ColorBatch white;
    ColorBatch colored;
    ColorBatch hollow;
    const TPaneMapping y(pane, top, bottom);
    for (int i = 0; i < v; ++i) {
        const TDayData *record = m_state.RecordAtPosition(i);
        if (!record)
            continue;
        // x is the bar's centre column. For example, w=6, i=3 gives x=21, and the body spans
        // columns 19 to 24.
        const int x = i * w + w / 2;
        const int yO = y(record->Open);
        const int yC = y(record->Close);
        const int yH = y(record->High);
        const int yL = y(record->Low);
        const TColor color = yO > yC ? clRed : (yO < yC ? clAqua : clLime);
        if (w > 2) {
            white.add(clWhite, verticalRun(x, yH, std::min(yO, yC)));
            white.add(clWhite, verticalRun(x, std::max(yO, yC), yL));
            const int left = i * w + 1;
            const int right = (i + 1) * w;
            if (yO == yC) {
                colored.add(clLime, horizontalRun(left, right, yO));
            } else {
                const QRect body = Rect(left, std::min(yO, yC), right, std::max(yO, yC));
                colored.add(color, body);
                if (color == clRed)
                    hollow.add(GridColor, body.adjusted(1, 1, -1, -1));
            }
        } else if (w == 2) {
            white.add(clWhite, horizontalRun(x, (i + 1) * w + w / 2, yC));
            colored.add(color, verticalRun(x, yH, yL));
        } else {
            colored.add(color, verticalRun(x, yH, yL));
        }
    }
    QPainter &painter = canvas.painter();
    white.draw(painter);
    colored.draw(painter);
    // Hollow insides go last so they overwrite the red fill.
    hollow.draw(painter);
}

void TDayChartPainter::DrawTimeAxis(TCanvas &canvas, const QRect &cell, bool withLabels)
{
    const int v = m_state.VisibleBars();
    const int w = m_state.FBarWidth;
    // Label height is about 5% of the cell height, less 2, and never below 2. For example, a cell
    // 200 high gives 8.
    const int fontHeight = std::max(RoundHalfEven(RectHeight(cell) * 0.05) - 2, 2);
    // A month starts between two shown records of different months. The month of the left
    // one is carried over from the step before; -1 where a position is empty.
    int leftMonth = m_state.RecordAtPosition(-1) ? m_state.MonthOfAge(v + m_state.FFirst) : -1;
    for (int e = 0; e <= v; ++e) {
        const int age = v + m_state.FFirst - e - 1;
        const int month = m_state.RecordAtPosition(e) ? m_state.MonthOfAge(age) : -1;
        const bool monthStarts = month != -1 && leftMonth != -1 && month != leftMonth;
        leftMonth = month;
        if (!monthStarts)
            continue;
        // The dotted line runs through the centre of the first bar of the new month.
        const int x = e * w + w / 2;
        SetCanvasBrush(canvas, GridColor, bsSolid);
        if (ShowGrid) {
            SetCanvasPen(canvas, cl3DDkShadow, 1, psDot, pmCopy);
            DrawLine(canvas, x, cell.top(), x, RectBottom(cell));
        } else {
            SetCanvasPen(canvas, GridColor, 1, psDot, pmCopy);
        }
        if (withLabels) {
            const QString text = QString::number(month);
            canvas.Font.Name = QStringLiteral("ARIAL");
            canvas.Font.Height = fontHeight;
            const int tw = canvas.TextWidth(text);
            const int th = canvas.TextHeight(text);
            const int labelTop = RectBottom(cell) - th - 1;
            DrawCellText(canvas, Rect(x + 1, labelTop, x + 1 + tw, labelTop + th), text, clYellow, GridColor, 0,
                         2, true);
        }
    }
    // The loop may have left a dotted pen, so later drawing gets a solid one back.
    canvas.Pen.Style = psSolid;
}

void TDayChartPainter::DrawPriceAxis(TCanvas &canvas, const QRect &cell)
{
    const bool collect = m_showHighLow;
    // With the flag cleared, GetPriceRange skips collection but still empties the candidate list.
    // Restoring the flag lets later price panes collect again.
    m_showHighLow = false;   // the scale needs the extremes only
    const std::optional<PaneScale> scale = PriceScale(cell);
    m_showHighLow = collect;
    DrawScale(canvas, scale, ScaleMarks::Axis);
}

std::optional<TDayChartPainter::PaneScale> TDayChartPainter::PriceScale(const QRect &cell)
{
    PaneScale scale;
    if (!GetPriceRange(scale.high, scale.low))
        return std::nullopt;
    // Headroom is a twentieth of the range above and two twentieths below. For example, high 110
    // and low 90 give d = 1, top = 111 and bottom = 88.
    const float d = (scale.high - scale.low) / 20;
    return WithEdges(scale, scale.high + d, scale.low - 2 * d, cell);
}

std::optional<TDayChartPainter::PaneScale> TDayChartPainter::VolumeScale(const QRect &cell)
{
    PaneScale scale;
    if (!GetVolumeRange(scale.high, scale.low))
        return std::nullopt;
    // Only the top gets headroom, a tenth of the range. For example, high 5000 and low 1000 give
    // top 5400 and bottom 1000.
    return WithEdges(scale, scale.high + (scale.high - scale.low) / 10, scale.low, cell);
}

std::optional<TDayChartPainter::PaneScale> TDayChartPainter::WithEdges(PaneScale scale, float top, float bottom,
                                                                       const QRect &cell)
{
    // The state's high and low were already written by the range function, even when this check
    // then rejects the edges.
    if (!usableRange(top, bottom))
        return std::nullopt;
    scale.top = top;
    scale.bottom = bottom;
    scale.pane = PaneOf(cell);
    return scale;
}

std::optional<TDayChartPainter::PaneScale> TDayChartPainter::DrawScale(TCanvas &canvas,
                                                                       const std::optional<PaneScale> &scale,
                                                                       ScaleMarks marks)
{
    if (!scale)
        return std::nullopt;
    const QRect &pane = scale->pane;
    // Asks for about one level per 25 pixels. For example, a 250-pixel pane asks for 10.
    const int countHint = RectHeight(pane) / 25;
    if (marks == ScaleMarks::Axis)
        DrawScaleAxis(canvas, pane, countHint, scale->low, scale->high, scale->bottom, scale->top, true);
    else if (ShowGrid)
        DrawScaleLines(canvas, pane, countHint, scale->low, scale->high, scale->bottom, scale->top, true);
    // The scale is returned even when ShowGrid hides the lines, so the pane's content still draws.
    return scale;
}

void TDayChartPainter::DrawVolumePane(TCanvas &canvas, const QRect &cell)
{
    const std::optional<PaneScale> scale = DrawScale(canvas, VolumeScale(cell), ScaleMarks::GridLines);
    if (!scale)
        return;
    const auto &[pane, high, low, top, bottom] = *scale;
    SetCanvasPen(canvas, GridColor, 1, psSolid, pmCopy);
    canvas.Brush.Style = bsSolid;
    const int v = m_state.VisibleBars();
    const int w = m_state.FBarWidth;
    const int paneBottom = RectBottom(pane);
    ColorBatch bars;
    TColor lastColor = GridColor;
    const TPaneMapping volumeY(pane, top, bottom);
    for (int i = 0; i < v; ++i) {
        const TDayData *record = m_state.RecordAtPosition(i);
        if (!record)
            continue;
        // Volume colours compare close with open directly: red when the close is higher, aqua when
        // lower, lime when equal. The colour of the last bar drawn stays in lastColor.
        lastColor = record->Close > record->Open ? clRed : (record->Close < record->Open ? clAqua : clLime);
        const int y = volumeY(record->Volume);
        // Bars rise from the pane's bottom row to the volume's row. Narrow bars become a one-pixel
        // run in column i*w+1 that leaves out the volume's own row.
        if (w > 2)
            bars.add(lastColor, Rect(i * w + 1, std::min(y, paneBottom), (i + 1) * w, std::max(y, paneBottom)));
        else
            bars.add(lastColor, verticalRun(i * w + 1, paneBottom, y));
    }
    bars.draw(canvas.painter());
    // The canvas is left in the colour of the last bar drawn, or GridColor when no bar was drawn.
    canvas.Pen.Color = lastColor;
    canvas.Brush.Color = lastColor;
    if (ShowAverage) {
        for (size_t i = 0; i < TDayChartState::VolumeMAPeriods.size(); ++i) {
            if (TDayChartState::VolumeMAPeriods[i] > 0)
                DrawIndicatorLine(canvas, m_state.FVolumeAverages[i], LineColors[i], bottom, top, pane);
        }
    }
}

void TDayChartPainter::DrawVolumeAxis(TCanvas &canvas, const QRect &cell)
{
    DrawScale(canvas, VolumeScale(cell), ScaleMarks::Axis);
}

void TDayChartPainter::DrawIndicatorPane(TCanvas &canvas, const QRect &cell)
{
    // The indicator pane has a fixed 0..100 range, so it needs no range scan.
    const QRect pane = PaneOf(cell);
    SetCanvasBrush(canvas, GridColor, bsSolid);
    if (ShowGrid) {
        const struct
        {
            float level;
            TColor color;
        } levels[] = {{80, clRed}, {50, clSilver}, {20, clAqua}};
        for (const auto &level : levels) {
            SetCanvasPen(canvas, level.color, 1, psDot, pmCopy);
            // The levels go through the same mapping as the labels in the scale cell beside this
            // pane.
            const int y = PriceToY(pane, level.level, 100, 0);
            DrawLine(canvas, pane.left() + 1, y, RectRight(pane), y);
        }
    }
    SetCanvasPen(canvas, clRed, 1, psSolid, pmCopy);
    // Slot i pairs FRsiLines[i] with LineColors[i], and a period of 0 or less leaves that line
    // out. The argument order is bottom 0, top 100.
    for (size_t i = 0; i < TDayChartState::RsiPeriods.size(); ++i) {
        if (TDayChartState::RsiPeriods[i] > 0)
            DrawIndicatorLine(canvas, m_state.FRsiLines[i], LineColors[i], 0, 100, pane);
    }
}

void TDayChartPainter::DrawIndicatorLine(TCanvas &canvas, const TArrayOfSingle &values, TColor color,
                                         float bottom, float top, const QRect &pane)
{
    if (values.isEmpty())
        return;
    SetCanvasPen(canvas, color, 1, psSolid, pmCopy);
    SetCanvasBrush(canvas, GridColor, bsSolid);
    const int v = m_state.VisibleBars();
    const int w = m_state.FBarWidth;
    QVarLengthArray<QPoint, 1024> points;
    const TPaneMapping y(pane, top, bottom);
    for (int e = 0; e < v; ++e) {
        // Each position's age becomes an index into the values. Positions whose index falls
        // outside the array are skipped.
        const int index = m_state.AgeToIndex(v + m_state.FFirst - e - 1);
        if (index < 0 || index >= values.size())
            continue;
        points.append(QPoint(e * w + w / 2, y(values.at(index))));
    }
    if (points.size() < 2) {   // a lone point is only a move
        if (!points.isEmpty())
            canvas.MoveTo(points.last().x(), points.last().y());
        return;
    }
    // One polyline joins the points; positions without a value do not break it.
    QPainter &painter = canvas.painter();
    painter.save();
    // A zero-width cosmetic pen without antialiasing draws lines one pixel wide.
    QPen pen(ColorFromTColor(color), 0);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPolyline(points.constData(), int(points.size()));
    painter.restore();
    // The canvas pen position ends on the last point, the same as when only one point exists.
    canvas.MoveTo(points.last().x(), points.last().y());
}
