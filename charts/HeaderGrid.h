#pragma once

// A one-row grid of text cells, each painted by the owner.

#include "charts/Canvas.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class THeaderGrid : public QWidget
{
    Q_OBJECT
public:
    THeaderGrid(int columns, QWidget *parent = nullptr);

    QStringList Cells;   // changed through SetCell, or followed by update()
    // Sets a cell's text; a changed cell is repainted, alone.
    void SetCell(int col, const QString &text);
    QList<int> ColWidths;
    QRect CellRect(int col) const;

    std::function<void(TCanvas &canvas, int col, const QRect &rect)> OnDrawCell;

protected:
    void paintEvent(QPaintEvent *event) override;
};
