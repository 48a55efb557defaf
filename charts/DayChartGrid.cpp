#include "charts/DayChartGrid.h"

#include <QPaintEvent>
#include <QPainter>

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
    painter.drawImage(event->rect(), m_image, event->rect());
}

void TDayChartGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_valid = false;
}
