#pragma once

// The ink of text read back from a picture, to compare what a window drew with the same text
// drawn alone: a mask of the pixels that are ink, cut to their bounding box.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

namespace GlyphInk {

using IsInk = std::function<bool(QRgb)>;

// The ink within the area as a mask (ink white, the rest black) cut to the ink's bounding box;
// a null image when the area holds no ink.
QImage mask(const QImage &picture, const QRect &area, const IsInk &isInk);
// The text drawn alone in the font, white on black, as mask() gives it.
QImage alone(const QString &text, const QFont &font);
// The share of ink pixels of either mask that the other lacks when their top-left corners meet:
// 0 for the same ink, 1 for none in common.
double mismatch(const QImage &a, const QImage &b);

} // namespace GlyphInk
