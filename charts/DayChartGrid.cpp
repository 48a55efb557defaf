#include "charts/DayChartGrid.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int NarrowArea = 32;
constexpr int BandHeight = 64;

} // namespace

TDayChartGrid::TDayChartGrid(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A drawing surface only: presses go to the page below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect TDayChartGrid::CellRect(int col, int row) const
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += ColWidths[c];
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += RowHeights[r];
    return QRect(left, top, ColWidths[col], RowHeights[row]);
}

void TDayChartGrid::Invalidate()
{
    m_valid = false;
    update();
}

void TDayChartGrid::EnsurePainted()
{
    if (IsPainted() || size().isEmpty())
        return;
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    {
        QPainter painter(&m_image);
        // The cells fill their own rectangles; only what lies beyond them is cleared here.
        const QRect last = CellRect(int(ColWidths.size()) - 1, int(RowHeights.size()) - 1);
        const int cellsRight = last.left() + last.width();
        const int cellsBottom = last.top() + last.height();
        if (cellsRight < width())
            painter.fillRect(QRect(cellsRight, 0, width() - cellsRight, height()), Qt::black);
        if (cellsBottom < height())
            painter.fillRect(QRect(0, cellsBottom, width(), height() - cellsBottom), Qt::black);
        TCanvas canvas(painter);
        for (int row = 0; row < int(RowHeights.size()); ++row) {
            for (int col = 0; col < int(ColWidths.size()); ++col) {
                if (OnDrawCell)
                    OnDrawCell(canvas, col, row, CellRect(col, row));
            }
        }
    }
    m_valid = true;
    ++m_paneRepaints;
    if (OnPanesPainted)
        OnPanesPainted();
}

void TDayChartGrid::paintEvent(QPaintEvent *event)
{
    EnsurePainted();
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    for (const QRect &area : event->region()) {
        if (area.width() >= NarrowArea) {
            painter.drawImage(area, m_image, area);
            continue;
        }
        // Tall narrow areas (the cursor line's old and new columns) are copied in short bands:
        // a copy of many short rows is otherwise handed to worker threads, whose start costs
        // far more than the copy.
        for (int top = area.top(); top <= area.bottom(); top += BandHeight) {
            const QRect band(area.left(), top, area.width(), std::min(BandHeight, area.bottom() - top + 1));
            painter.drawImage(band, m_image, band);
        }
    }
}

void TDayChartGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_valid = false;
}
