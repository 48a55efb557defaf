#pragma once

// The day chart's drawing surface: two columns by four rows of cells, painted into an
// off-screen image that is copied to the screen.

#include "charts/Canvas.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class TDayChartGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TDayChartGrid(QWidget *parent = nullptr);

    std::array<int, 2> ColWidths{};
    std::array<int, 4> RowHeights{};
    QRect CellRect(int col, int row) const;

    // Paints one cell into the image.
    std::function<void(TCanvas &canvas, int col, int row, const QRect &rect)> OnDrawCell;
    // Runs after every full repaint of the panes, on the fresh image (the cursor line).
    std::function<void()> OnPanesPainted;

    // The panes are painted again, in one pass, at the next paint.
    void Invalidate();
    // Paints the panes now when they are not up to date.
    void EnsurePainted();
    bool IsPainted() const { return m_valid && m_image.size() == size(); }
    // The painted picture; exclusive-or drawing (the cursor line) goes straight into it.
    QImage &Image() { return m_image; }
    // How many times the panes were painted in full.
    int PaneRepaintCount() const { return m_paneRepaints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    bool m_valid = false;
    int m_paneRepaints = 0;
};
