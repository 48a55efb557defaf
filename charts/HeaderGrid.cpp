/*
 * Paints a one-row header whose cells the owner draws. A cell's rectangle is the sum of the column
 * widths to its left, and SetCell repaints only a changed cell. paintEvent clears the damaged area
 * to black and passes each cell it touches to OnDrawCell.
 */
#include "charts/HeaderGrid.h"

#include <QPaintEvent>
#include <QPainter>

THeaderGrid::THeaderGrid(int columns, QWidget *parent)
    : QWidget(parent)
    , Cells(columns)
    , ColWidths(columns, 64)
{
    // paintEvent fills its whole rectangle black, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect THeaderGrid::CellRect(int col) const
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += ColWidths.at(c);
    return QRect(left, 0, ColWidths.at(col), height());
}

void THeaderGrid::SetCell(int col, const QString &text)
{
    if (Cells.at(col) == text)
        return;
    Cells[col] = text;
    update(CellRect(col));
}

void THeaderGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    TCanvas canvas(painter);
    for (int col = 0; col < Cells.size(); ++col) {
        const QRect cell = CellRect(col);
        // Cells start further right as the column index grows, so the first cell past the right
        // edge ends the loop.
        if (cell.left() >= width())
            break;
        if (OnDrawCell && event->region().intersects(cell))
            OnDrawCell(canvas, col, cell);
    }
}
