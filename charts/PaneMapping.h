#pragma once

// The value-to-row mapping of ValueToY (fUtils) for one pane and range, set up once and then
// applied to every value of a paint: the same arithmetic and guards, with the pane's units per
// pixel worked out once and the rounding done by std::rint (under the default rounding mode the
// same result as std::nearbyint, without saving and restoring the floating-point state).

#include <QRect>

class TPaneMapping
{
public:
    TPaneMapping(const QRect &rect, float max, float min);
    int operator()(float value) const;

private:
    int m_top = 0;
    bool m_flat = false;      // a pane without height
    bool m_mapped = false;    // max above min and a positive scale
    long double m_max = 0;
    float m_unitsPerPixel = 0;
};
