#include "charts/VertLine.h"

#include "charts/DayChartGrid.h"
#include "charts/TColor.h"

#include <QPainter>

namespace {

constexpr int LineTop = 26;

} // namespace

TVertLine::TVertLine(TDayChartGrid *parent)
    : m_parent(parent)
{
}

void TVertLine::Paint()
{
    // Before the first paint there is nothing to draw on; the paint draws the line itself.
    if (!Visible || !m_parent->IsPainted())
        return;
    QImage &image = m_parent->Image();
    const int bottom = image.height() - 1;   // the end row is not drawn
    if (bottom <= LineTop)
        return;
    {
        QPainter painter(&image);
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(QRect(FX, LineTop, 1, bottom - LineTop), ColorFromTColor(clFuchsia));
        painter.restore();
    }
    m_parent->update(QRect(FX, 0, 1, image.height()));
}

void TVertLine::SetX(int x)
{
    if (x == FX)
        return;
    Paint();
    FX = x;
    Paint();
}

void TVertLine::PlaceOnFreshPicture(int x)
{
    FX = x;
    Paint();
}
