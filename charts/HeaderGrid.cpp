#include "charts/HeaderGrid.h"

#include <QPainter>

THeaderGrid::THeaderGrid(int columns, QWidget *parent)
    : QWidget(parent)
    , Cells(columns)
    , ColWidths(columns, 64)
{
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

void THeaderGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    TCanvas canvas(painter);
    for (int col = 0; col < Cells.size(); ++col) {
        const QRect cell = CellRect(col);
        if (cell.left() >= width())
            break;
        if (OnDrawCell)
            OnDrawCell(canvas, col, cell);
    }
}
