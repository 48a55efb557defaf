#pragma once

// The value-to-row mapping of the charts for one pane and range (ValueToY in fUtils is this for
// a single value): set up once and then applied to every value of a paint. The range's top
// maps to the pane's top row; the pane's units per pixel are kept in single precision, the row
// is worked out in extended precision and rounded to the nearest row, a half to the even one
// (std::rint: the default rounding mode, without saving and restoring the floating-point state
// as std::nearbyint does). Non-finite values count as 0, a pane without height maps everything
// to its top row, a range that is empty or upside down maps everything to row 0, and rows far
// outside any picture are clamped so that they convert to int safely.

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
