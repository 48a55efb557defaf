/*
 * Draws the toolbar icons, the window icon and the logo with QPainter rather than loading image
 * files. toolIcon paints a 64-pixel square: a rounded gradient tile in the colour tileColor gives
 * the glyph, then a white symbol from drawSymbol, all in the coordinates of that square. logo
 * fills a blue gradient of the size asked for, draws a faint rising line behind it and two centred
 * lines of text shrunk to fit the width. windowIcon reuses the index-forecast glyph.
 */
#include "ToolGlyphs.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace ToolGlyphs {

namespace {

constexpr int GlyphSide = 64;   // drawn at twice the shown size, scaled down by the icon

// Each Glyph value has its own tile colour; the gray after the switch is reached only by a value
// outside the enum.
QColor tileColor(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Home: return QColor(0x2f, 0x7d, 0xd1);
    case Glyph::IndexForecast: return QColor(0x3a, 0x9a, 0x5b);
    case Glyph::StrongStocks: return QColor(0xd0, 0x3b, 0x34);
    case Glyph::WeakStocks: return QColor(0x2e, 0x8b, 0x3e);
    case Glyph::Diagnosis: return QColor(0x7a, 0x4f, 0xc2);
    case Glyph::HongKong: return QColor(0xc2, 0x3b, 0x6d);
    case Glyph::NewReports: return QColor(0x2b, 0x8f, 0xb3);
    case Glyph::MorningNotes: return QColor(0xe0, 0x8a, 0x1e);
    case Glyph::StockRating: return QColor(0xc9, 0x9a, 0x12);
    case Glyph::InstitutionResearch: return QColor(0x45, 0x62, 0xb8);
    case Glyph::IndustryResearch: return QColor(0x6b, 0x74, 0x80);
    case Glyph::InvestDecision: return QColor(0xb8, 0x45, 0x45);
    case Glyph::MacroEconomy: return QColor(0x1f, 0x8a, 0x8a);
    case Glyph::MyStocks: return QColor(0xd6, 0x6a, 0x1f);
    }
    return Qt::gray;
}

void drawTile(QPainter &p, const QColor &color)
{
    // A vertical gradient from a colour 35% lighter at the top to 15% darker at the bottom.
    QLinearGradient fill(0, 0, 0, GlyphSide);
    fill.setColorAt(0, color.lighter(135));
    fill.setColorAt(1, color.darker(115));
    p.setPen(QPen(color.darker(140), 2));
    p.setBrush(fill);
    // The 3-pixel margin leaves a 58-pixel tile inside the 64-pixel square, so the 2-pixel border
    // is not clipped.
    p.drawRoundedRect(QRectF(3, 3, GlyphSide - 6, GlyphSide - 6), 12, 12);
}

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    // Turns a brace list of points into a polygon, for the polylines and shapes below.
    return QPolygonF(QList<QPointF>(points));
}

void drawDocument(QPainter &p)
{
    // A 28 by 38 page; the loop draws text lines at y 22, 29 and 36, because 43 is past 42.
    p.drawRect(QRectF(18, 13, 28, 38));
    for (int y = 22; y <= 42; y += 7)
        p.drawLine(QPointF(23, y), QPointF(41, y));
}

void drawSymbol(QPainter &p, Glyph glyph)
{
    // One 4-pixel white pen with round caps and joins serves every symbol; the filled symbols set
    // a white brush themselves.
    const QPen line(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Home:
        // A roof of two strokes over the house body and its door.
        p.drawPolyline(polygon({{14, 32}, {32, 15}, {50, 32}}));
        p.drawRect(QRectF(20, 30, 24, 18));
        p.drawRect(QRectF(29, 38, 6, 10));
        break;
    case Glyph::IndexForecast:
        // A rising chart line and, at its end (49, 20), the two strokes of its arrowhead.
        p.drawPolyline(polygon({{13, 46}, {24, 34}, {32, 40}, {49, 20}}));
        p.drawPolyline(polygon({{40, 20}, {49, 20}, {49, 29}}));
        break;
    case Glyph::StrongStocks:
        p.setBrush(Qt::white);
        // An upward arrow; the weak-stocks arrow below is the same shape mirrored about y 32 (13
        // becomes 51, 50 becomes 14).
        p.drawPolygon(polygon({{32, 13}, {48, 32}, {38, 32}, {38, 50}, {26, 50}, {26, 32}, {16, 32}}));
        break;
    case Glyph::WeakStocks:
        p.setBrush(Qt::white);
        p.drawPolygon(polygon({{32, 51}, {48, 32}, {38, 32}, {38, 14}, {26, 14}, {26, 32}, {16, 32}}));
        break;
    case Glyph::Diagnosis:
        // A magnifier: a lens, a handle toward the lower right and a plus sign inside the lens.
        p.drawEllipse(QPointF(28, 28), 11, 11);
        p.drawLine(QPointF(36, 36), QPointF(48, 48));
        p.drawLine(QPointF(28, 22), QPointF(28, 34));
        p.drawLine(QPointF(22, 28), QPointF(34, 28));
        break;
    case Glyph::HongKong: {
        p.drawEllipse(QPointF(32, 32), 17, 17);
        // Five spokes 72 degrees apart, from radius 3 to 11; save and restore keep the rotations
        // from adding up.
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(72 * i);
            p.drawLine(QPointF(0, -3), QPointF(0, -11));
            p.restore();
        }
        break;
    }
    case Glyph::NewReports:
        drawDocument(p);
        // A yellow dot with no outline at the page's top right corner.
        p.setBrush(QColor(0xff, 0xd8, 0x4a));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(46, 16), 7, 7);
        break;
    case Glyph::MorningNotes:
        p.drawEllipse(QPointF(32, 36), 9, 9);
        // Seven rays 30 degrees apart, from -90 to 90, between radius 14 and 19 around the sun's
        // centre (32, 36), above a horizon line at y 50.
        for (int i = 0; i < 7; ++i) {
            p.save();
            p.translate(32, 36);
            p.rotate(-90 + 30 * i);
            p.drawLine(QPointF(14, 0), QPointF(19, 0));
            p.restore();
        }
        p.drawLine(QPointF(12, 50), QPointF(52, 50));
        break;
    case Glyph::StockRating: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even points lie on radius 19 and odd points on radius 8, around (32, 33).
            const double radius = (i % 2 == 0) ? 19 : 8;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(32 + radius * std::cos(angle), 33 + radius * std::sin(angle));
        }
        p.setBrush(Qt::white);
        p.drawPolygon(star);
        break;
    }
    case Glyph::InstitutionResearch:
        // A pediment, three pillars at x 19, 28 and 37 (46 is past 45) and a base line.
        p.drawPolyline(polygon({{13, 24}, {32, 13}, {51, 24}}));
        for (int x = 19; x <= 45; x += 9)
            p.drawLine(QPointF(x, 28), QPointF(x, 44));
        p.drawLine(QPointF(13, 50), QPointF(51, 50));
        break;
    case Glyph::IndustryResearch:
        // A factory outline with a sawtooth roof and a chimney; the start point is repeated to
        // close the polyline.
        p.drawPolyline(polygon({{12, 50}, {12, 30}, {24, 38}, {24, 30}, {36, 38}, {36, 16}, {46, 16},
                                {46, 50}, {12, 50}}));
        break;
    case Glyph::InvestDecision:
        // A target: two rings and a small filled centre.
        p.drawEllipse(QPointF(32, 32), 18, 18);
        p.drawEllipse(QPointF(32, 32), 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 32), 2, 2);
        break;
    case Glyph::MacroEconomy:
        p.drawLine(QPointF(14, 50), QPointF(50, 50));
        p.setBrush(Qt::white);
        // Three rising bars that all end at y 48, just above the axis at y 50.
        p.drawRect(QRectF(17, 36, 6, 12));
        p.drawRect(QRectF(29, 26, 6, 22));
        p.drawRect(QRectF(41, 16, 6, 32));
        break;
    case Glyph::MyStocks:
        // A table with a header row and a first column.
        p.drawRect(QRectF(15, 18, 34, 30));
        p.drawLine(QPointF(15, 27), QPointF(49, 27));
        p.drawLine(QPointF(26, 27), QPointF(26, 48));
        break;
    }
}

} // namespace

QIcon toolIcon(Glyph glyph)
{
    QPixmap picture(GlyphSide, GlyphSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawTile(p, tileColor(glyph));
    drawSymbol(p, glyph);
    // Painting is ended before the pixmap is handed to QIcon.
    p.end();
    return QIcon(picture);
}

QPixmap logo(const QSize &size)
{
    // An empty size falls back to 97 by 80; the gradient covers every pixel, so no transparent
    // fill is needed.
    QPixmap picture(size.isEmpty() ? QSize(97, 80) : size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = picture.rect();
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x8f));
    sky.setColorAt(1, QColor(0x3b, 0x86, 0xd4));
    p.fillRect(area, sky);

    // A rising line across the picture, behind the name.
    p.setPen(QPen(QColor(255, 255, 255, 70), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double w = area.width();
    const double h = area.height();
    // At the default 97 by 80 the points are (0, 68), (29.1, 48), (48.5, 57.6) and (97, 16).
    p.drawPolyline(polygon({{0, h * 0.85}, {w * 0.3, h * 0.6}, {w * 0.5, h * 0.72}, {w, h * 0.2}}));

    // Both lines shrink until they fit the width.
    auto fitted = [&](const QString &text, int pixelSize, bool bold) {
        QFont font = p.font();
        font.setBold(bold);
        font.setPixelSize(pixelSize);
        // The size drops one pixel at a time until the text fits 90% of the width or the size
        // reaches 8; at 8 the loop stops even if the text is still too wide.
        while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > w * 0.9)
            font.setPixelSize(font.pixelSize() - 1);
        return font;
    };
    const QString name = QStringLiteral("Quorvane");
    const QString tag = QStringLiteral("证券决策系统");
    p.setPen(Qt::white);
    // The name starts at 26% of the height, at least 10 pixels: 20 pixels for a height of 80. The
    // tag starts at 17%, at least 9: 13 pixels.
    p.setFont(fitted(name, qMax(10, int(h * 0.26)), true));
    // The name is centred in the area less its bottom quarter, and the tag in the area from 45%
    // down: for a height of 80, y 0 to 60 and y 36 to 80.
    p.drawText(area.adjusted(0, 0, 0, -h * 0.25), Qt::AlignCenter, name);
    p.setFont(fitted(tag, qMax(9, int(h * 0.17)), false));
    p.drawText(area.adjusted(0, h * 0.45, 0, 0), Qt::AlignCenter, tag);
    p.end();
    return picture;
}

QIcon windowIcon()
{
    // The window shares the index-forecast toolbar picture rather than having its own.
    return toolIcon(Glyph::IndexForecast);
}

} // namespace ToolGlyphs
