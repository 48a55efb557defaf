#include "charts/TickChart.h"

#include "charts/QuoteRows.h"
#include "charts/TColor.h"
#include "charts/TickTimeTicker.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"

#include <algorithm>
#include <numeric>

namespace {

// The price axis ends where the market says (97 % of the height from the top for
// Shanghai/Shenzhen); the volumes fill the lowest 17 %.
constexpr double VolumeAxisStart = 0.83;
constexpr int PriceAxisMargin = 35;   // the left margin, unless the price labels need more
constexpr int ReadoutWidth = 71;
constexpr int ReadoutHeight = 217;

const QColor Green = ColorFromTColor(0x00008000);

// A QCPAxis spans its whole axis rect: to show [lower, upper] over the part from `top` to
// `bottom` (fractions of the height, from the top), the axis gets a wider range.
QCPRange SpanOver(double lower, double upper, double top, double bottom)
{
    const double span = upper - lower;
    return {lower - span * (1 - bottom) / (bottom - top), upper + span * top / (bottom - top)};
}

void StyleAxis(QCPAxis *axis)
{
    const QPen pen(Green);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTickPen(pen);
    axis->setTickLabelColor(Qt::white);
    axis->grid()->setPen(QPen(Green, 0, Qt::DotLine));
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->setSubTicks(false);
}

} // namespace

TTickChart::TTickChart(const TMarketDescription &market, QWidget *parent)
    : QCustomPlot(parent)
    , m_market(market)
{
    setObjectName(QStringLiteral("TickChart"));
    setBackground(Qt::black);
    axisRect()->setBackground(Qt::black);
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setMargins(QMargins(PriceAxisMargin, m_market.TickChartTopMargin, 5, 20));
    setInteractions({});
    SetUpAxes();

    PriceSer = addGraph(xAxis, yAxis);
    PriceSer->setName(QStringLiteral("PriceSer"));
    PriceSer->setPen(QPen(Qt::white));
    midline = addGraph(xAxis, yAxis);
    midline->setName(QStringLiteral("midline"));
    midline->setPen(QPen(ColorFromTColor(clSilver)));
    VolSer = addGraph(xAxis, yAxis2);
    VolSer->setName(QStringLiteral("VolSer"));
    VolSer->setPen(QPen(ColorFromTColor(clYellow)));
    VolSer->setLineStyle(QCPGraph::lsImpulse);
    VolEnd = addGraph(xAxis, yAxis2);
    VolEnd->setName(QStringLiteral("VolEnd"));
    VolEnd->setPen(QPen(Qt::black));
    VolEnd->setLineStyle(QCPGraph::lsImpulse);
    SetPriceRange(m_priceRange.lower, m_priceRange.upper);

    SetUpCursorAndReadout();
}

void TTickChart::SetUpAxes()
{
    StyleAxis(xAxis);
    StyleAxis(yAxis);
    xAxis->setTicker(QSharedPointer<TTickTimeTicker>::create(m_market));
    auto priceTicker = QSharedPointer<QCPAxisTickerFixed>::create();
    priceTicker->setTickStep(0.02);
    priceTicker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    yAxis->setTicker(priceTicker);
    yAxis->setNumberFormat(QStringLiteral("f"));
    yAxis->setNumberPrecision(2);
    QFont labels = font();
    labels.setPixelSize(10);
    xAxis->setTickLabelFont(labels);
    yAxis->setTickLabelFont(labels);
    yAxis2->setVisible(false);
    yAxis2->grid()->setVisible(false);
    axisRect()->setupFullAxesBox(false);
    xAxis2->setBasePen(QPen(Green));
    xAxis2->setTicks(false);
    xAxis2->setTickLabels(false);
    xAxis2->grid()->setVisible(false);
}

void TTickChart::SetUpCursorAndReadout()
{
    // It follows the price graph once the cursor has moved over a point.
    ChartTool1 = new QCPItemTracer(this);
    ChartTool1->setInterpolating(false);
    ChartTool1->setStyle(QCPItemTracer::tsNone);
    ChartTool1->setVisible(false);
    ChartTool1Line = new QCPItemStraightLine(this);
    ChartTool1Line->setPen(QPen(ColorFromTColor(0x00FF8000)));
    ChartTool1Line->setVisible(false);

    ChartTool2 = new QCPItemRect(this);
    ChartTool2->setClipToAxisRect(false);
    ChartTool2->topLeft->setType(QCPItemPosition::ptAbsolute);
    ChartTool2->bottomRight->setType(QCPItemPosition::ptAbsolute);
    ChartTool2->topLeft->setCoords(0, 0);
    ChartTool2->bottomRight->setCoords(ReadoutWidth, ReadoutHeight);
    // A solid black fill: with any transparency, or a hatch pattern, the price labels and grid
    // lines under the box would show through its text.
    ChartTool2->setBrush(QBrush(Qt::black));
    ChartTool2->setPen(QPen(Qt::red));
    // Over the axes and their labels, which the box covers at the top left.
    ChartTool2->setLayer(QStringLiteral("legend"));

    ChartTool2Text = new QCPItemText(this);
    ChartTool2Text->setClipToAxisRect(false);
    ChartTool2Text->position->setType(QCPItemPosition::ptAbsolute);
    ChartTool2Text->position->setCoords(4, 0);
    ChartTool2Text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    ChartTool2Text->setTextAlignment(Qt::AlignLeft);
    ChartTool2Text->setColor(Qt::white);
    ChartTool2Text->setLayer(QStringLiteral("legend"));
    QFont text(QStringLiteral("宋体"));
    text.setPixelSize(12);
    ChartTool2Text->setFont(text);
    const QChar cr(13);
    SetReadoutText(QString(cr) + QStringLiteral("时间") + cr + cr + QStringLiteral("价位") + cr + cr
                   + QStringLiteral("涨跌") + cr + cr + QStringLiteral("涨幅") + cr + cr + QStringLiteral("成交量")
                   + cr + cr + QStringLiteral("成交额"));
}

void TTickChart::SetReadoutText(const QString &text)
{
    m_readout = text;
    QString shown = text;
    shown.replace(QChar(13), QChar(10));
    ChartTool2Text->setText(shown);
}

void TTickChart::SetPriceRange(double lower, double upper)
{
    m_priceRange = QCPRange(lower, upper);
    yAxis->setRange(SpanOver(lower, upper, 0, m_market.PriceAxisEnd));
    FitPriceLabels();
}

void TTickChart::FitPriceLabels()
{
    // The labels stand left of the axis in the margin; with fixed margins a wider label would
    // run off the chart's left edge (3600.00 would read 600.00). Every label lies within the
    // range, so the wider of its two ends is the widest label.
    const QCPRange range = yAxis->range();
    const QStringList ends{locale().toString(range.lower, 'f', yAxis->numberPrecision()),
                           locale().toString(range.upper, 'f', yAxis->numberPrecision())};
    // A refresh of the same stock keeps its range: measured once.
    if (ends == m_fittedLabels)
        return;
    m_fittedLabels = ends;
    const QFontMetrics metrics(yAxis->tickLabelFont());
    int widest = 0;
    for (const QString &label : ends)
        widest = std::max(widest, metrics.boundingRect(QRect(), Qt::TextDontClip, label).width());
    const int needed = yAxis->offset() + std::max({yAxis->tickLengthOut(), yAxis->subTickLengthOut(), 0})
        + yAxis->tickLabelPadding() + widest + 1;
    QMargins margins = axisRect()->margins();
    margins.setLeft(std::max(PriceAxisMargin, needed));
    axisRect()->setMargins(margins);
}

void TTickChart::DrawTicks(const TArrayTikData &ticks, const TQuoteSnapshot &quote)
{
    if (quote.PrevClose > 0)
        SetPriceRange(0.89 * quote.PrevClose, 1.11 * quote.PrevClose);
    const qsizetype count = ticks.size();
    QVector<double> keys(count);
    QVector<double> prices(count);
    QVector<double> volumes(count);
    for (qsizetype i = 0; i < count; ++i) {
        const TTikData &tick = ticks.at(i);
        keys[i] = QuoteRows::ChartX(tick.Time, m_market);
        prices[i] = tick.Price();
        volumes[i] = tick.Volume();
    }
    // Point n is record n: the records come in time order, and are kept so.
    PriceSer->setData(keys, prices, true);
    VolSer->setData(keys, volumes, true);
    if (quote.PrevClose > 0)
        midline->setData(keys, QVector<double>(count, quote.PrevClose), true);
    else
        midline->data()->clear();
    VolEnd->data()->clear();

    if (ticks.isEmpty()) {
        const QDate today = Clock::now().date();
        PriceSer->addData(DayNumber::fromDateTime(QDateTime(today, m_market.FlatLineStart)), quote.Price);
        PriceSer->addData(DayNumber::fromDateTime(QDateTime(today, m_market.FlatLineEnd)), quote.Price);
    } else {
        const QDate first = DayNumber::toDate(ticks.first().Time);
        VolEnd->addData(DayNumber::fromDateTime(QDateTime(first, m_market.EndPointTime)), double(VolSer->dataCount()));
    }
    RescaleTimeAndVolume();
    replot();
}

void TTickChart::Clear()
{
    for (QCPGraph *graph : {PriceSer, VolSer, midline, VolEnd})
        graph->data()->clear();
    // Queued: the new stock's records usually follow at once and draw the chart again.
    replot(QCustomPlot::rpQueuedReplot);
}

void TTickChart::RescaleTimeAndVolume()
{
    bool found = false;
    QCPRange time;
    for (QCPGraph *graph : {PriceSer, VolSer, midline, VolEnd}) {
        bool has = false;
        const QCPRange range = graph->getKeyRange(has);
        if (!has)
            continue;
        time = found ? QCPRange(std::min(time.lower, range.lower), std::max(time.upper, range.upper)) : range;
        found = true;
    }
    if (found) {
        if (time.size() <= 0)
            time = QCPRange(time.lower - 1.0 / 1440, time.upper + 1.0 / 1440);
        xAxis->setRange(time);
    }
    double highest = 0;
    for (QCPGraph *graph : {VolSer, VolEnd}) {
        bool has = false;
        const QCPRange range = graph->getValueRange(has);
        if (has)
            highest = std::max(highest, range.upper);
    }
    if (highest <= 0)
        highest = 1;
    yAxis2->setRange(SpanOver(0, highest, VolumeAxisStart, 1));
}

int TTickChart::NearestPricePoint(double key) const
{
    const auto data = PriceSer->data();
    if (data->isEmpty())
        return -1;
    auto after = data->findBegin(key, false);
    if (after == data->constEnd())
        return int(data->size() - 1);
    if (after == data->constBegin())
        return 0;
    auto before = after - 1;
    const auto chosen = (key - before->key <= after->key - key) ? before : after;
    return int(chosen - data->constBegin());
}

void TTickChart::MoveCursorTo(double pixelX)
{
    const double key = xAxis->pixelToCoord(pixelX);
    const int index = NearestPricePoint(key);
    if (index < 0)
        return;
    const QCPGraphData point = *(PriceSer->data()->constBegin() + index);
    ChartTool1->setGraph(PriceSer);
    ChartTool1->setGraphKey(point.key);
    ChartTool1Line->point1->setCoords(point.key, yAxis->range().lower);
    ChartTool1Line->point2->setCoords(point.key, yAxis->range().upper);
    ChartTool1Line->setVisible(true);
    if (OnCursorChange)
        OnCursorChange(index, point.value);
    replot(QCustomPlot::rpQueuedReplot);
}

void TTickChart::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    MoveCursorTo(event->position().x());
}
