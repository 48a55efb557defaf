/*
 * Works out the pane's scale once from its height and range, then turns each value into a row
 * counted down from the pane's top.
 */
#include "charts/PaneMapping.h"

#include "charts/fUtils.h"

#include <algorithm>
#include <cmath>

namespace {

long double finiteOrZero(long double value)
{
    return std::isfinite(value) ? value : 0.0L;
}

constexpr long double RowLimit = 1.0e8L;

} // namespace

TPaneMapping::TPaneMapping(const QRect &rect, float max, float min)
    : m_top(rect.top())
{
    const int height = RectHeight(rect);
    if (height == 0) {
        m_flat = true;
        return;
    }
    const long double hi = finiteOrZero(max);
    const long double lo = finiteOrZero(min);
    if (hi > lo) {
        // For a range of 110 to 100 over 50 rows, this gives 0.2 units per pixel, so a value of
        // 105 lands 25 rows below the top.
        m_unitsPerPixel = static_cast<float>((hi - lo) / height);
        // A quotient too small for a float becomes 0 and leaves the pane unmapped.
        m_mapped = m_unitsPerPixel > 0;
        m_max = hi;
    }
}

int TPaneMapping::operator()(float value) const
{
    if (m_flat)
        return m_top;
    if (!m_mapped)
        return 0;
    const long double row = std::clamp((m_max - finiteOrZero(value)) / m_unitsPerPixel, -RowLimit, RowLimit);
    return static_cast<int>(std::rint(row)) + m_top;
}
