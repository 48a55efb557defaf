#include "charts/VertLine.h"

#include "charts/DayChartGrid.h"
#include "charts/TColor.h"

#include <QImage>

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
    if (FX < 0 || FX >= image.width())
        return;
    // Exclusive or with fuchsia, pixel by pixel: a painter's raster operation costs far more
    // than the line for a one-pixel column.
    const QRgb fuchsia = ColorFromTColor(clFuchsia).rgb() & 0x00FFFFFF;
    uchar *bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = LineTop; y < bottom; ++y)
        reinterpret_cast<QRgb *>(bits + y * bytesPerLine)[FX] ^= fuchsia;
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
