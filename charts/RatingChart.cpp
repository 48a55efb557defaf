/*
 * Builds the rating chart: a title row above the axis rect and three bar series, each paired with
 * a hidden text item. SetBar fills one bar, shows its label above it and rescales the value axis
 * over all bars; Clear empties every bar and hides the labels. Every change asks for a queued
 * replot, and a left-button release emits clicked.
 */
#include "charts/RatingChart.h"

#include "charts/TColor.h"

namespace {

// Indexed like the bars: red, blue, green, in $00BBGGRR.
const std::array<TColor, 3> BarColors{0x000000FF, 0x00FF0000, 0x00008000};

} // namespace

TRatingChart::TRatingChart(QWidget *parent)
    : QCustomPlot(parent)
{
    setObjectName(QStringLiteral("rpchart"));
    setBackground(Qt::black);
    axisRect()->setBackground(Qt::black);
    setInteractions({});
    // The new row 0 sits above the axis rect and holds the title.
    plotLayout()->insertRow(0);
    // No counts until the main window shows a stock's; the row keeps the title's height.
    m_title = new QCPTextElement(this, QString());
    m_title->setTextColor(ColorFromTColor(clYellow));
    QFont font = m_title->font();
    font.setPixelSize(11);
    m_title->setFont(font);
    // Keeps the row's height while the title is empty, so the bars do not move when text arrives.
    m_title->setMinimumSize(0, QFontMetrics(font).height());
    plotLayout()->addElement(0, 0, m_title);

    const QPen green(ColorFromTColor(0x00008000));
    for (QCPAxis *axis : {xAxis, yAxis}) {
        axis->setBasePen(green);
        axis->setTickPen(green);
        axis->setSubTickPen(green);
        axis->setTickLabelColor(Qt::white);
        axis->grid()->setPen(QPen(ColorFromTColor(0x00003300)));
        QFont labels = axis->tickLabelFont();
        labels.setPixelSize(9);
        axis->setTickLabelFont(labels);
    }
    // Bars stand at keys 0, 1 and 2 with width 0.7; the extra room keeps the outer bars whole.
    xAxis->setRange(-0.6, 2.6);
    xAxis->setTicks(false);
    xAxis->grid()->setVisible(false);
    yAxis->grid()->setZeroLinePen(Qt::NoPen);
    yAxis->setRange(0, 1);
    // Index i names the same bar in rpwall, m_marks and BarColors.
    for (size_t i = 0; i < rpwall.size(); ++i) {
        rpwall[i] = new QCPBars(xAxis, yAxis);
        rpwall[i]->setWidth(0.7);
        rpwall[i]->setPen(QPen(ColorFromTColor(clYellow)));
        rpwall[i]->setBrush(ColorFromTColor(BarColors[i]));
        m_marks[i] = new QCPItemText(this);
        m_marks[i]->setColor(Qt::white);
        m_marks[i]->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        m_marks[i]->setVisible(false);
    }
}

void TRatingChart::SetTitle(const QString &text)
{
    m_title->setText(text);
    replot(rpQueuedReplot);
}

QString TRatingChart::Title() const
{
    return m_title->text();
}

void TRatingChart::Clear()
{
    for (size_t i = 0; i < rpwall.size(); ++i) {
        rpwall[i]->data()->clear();
        m_marks[i]->setVisible(false);
    }
    replot(rpQueuedReplot);
}

void TRatingChart::SetBar(int index, double height, const QString &label)
{
    if (index < 0 || index >= int(rpwall.size()))
        return;
    // Clearing first keeps a single point per series, so a repeated call replaces the bar.
    rpwall[size_t(index)]->data()->clear();
    rpwall[size_t(index)]->addData(index, height);
    m_marks[size_t(index)]->position->setCoords(index, height);
    m_marks[size_t(index)]->setText(label);
    m_marks[size_t(index)]->setVisible(true);
    // Starting at 1 keeps an axis of at least 0 to 1.25; with bars of 8 and 4 the axis runs 0 to
    // 10, leaving room for the labels.
    double highest = 1;
    for (QCPBars *bars : rpwall) {
        bool has = false;
        const QCPRange range = bars->getValueRange(has);
        if (has)
            highest = std::max(highest, range.upper);
    }
    yAxis->setRange(0, highest * 1.25);
    replot(rpQueuedReplot);
}

void TRatingChart::mouseReleaseEvent(QMouseEvent *event)
{
    QCustomPlot::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
