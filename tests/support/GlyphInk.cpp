/*
 * Turns drawn text into masks that can be compared. mask scans the area twice: once to grow the
 * bounding box of the ink pixels, then again to copy them white onto black, so each mask starts at
 * its ink's top-left corner. alone renders text white on black and masks it with the same
 * red-above-128 test that mismatch uses. mismatch then lays two masks over each other at their
 * top-left corners.
 */
#include "GlyphInk.h"

#include <QFontMetrics>
#include <QPainter>

namespace GlyphInk {

namespace {

bool white(QRgb pixel)
{
    // Only the red channel is read. The masks made here hold only black and white pixels, so this
    // test fits them.
    return qRed(pixel) > 128;
}

} // namespace

QImage mask(const QImage &picture, const QRect &area, const IsInk &isInk)
{
    const QRect clipped = area.intersected(picture.rect());
    QRect box;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (isInk(picture.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    if (box.isEmpty())
        return {};
    QImage result(box.size(), QImage::Format_RGB32);
    result.fill(Qt::black);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            if (isInk(picture.pixel(box.left() + x, box.top() + y)))
                result.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return result;
}

QImage alone(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    // The 8 extra pixels leave about 4 on each side of the centred text, so ink at the edges is
    // not cut off.
    QImage picture(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    return mask(picture, picture.rect(), white);
}

double mismatch(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return 1;
    const int width = qMax(a.width(), b.width());
    const int height = qMax(a.height(), b.height());
    const auto inkOf = [](const QImage &image, int x, int y) {
        return x < image.width() && y < image.height() && white(image.pixel(x, y));
    };
    int either = 0;
    int differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inA = inkOf(a, x, y);
            const bool inB = inkOf(b, x, y);
            either += inA || inB ? 1 : 0;
            differ += inA != inB ? 1 : 0;
        }
    }
    // Example: 10 pixels inked in either mask, 3 of them in only one, give 0.3. Two images without
    // any ink pixel give 0.
    return either == 0 ? 0 : double(differ) / either;
}

} // namespace GlyphInk
