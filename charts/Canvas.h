#pragma once

// A drawing surface with the pen, brush, font and copy mode that hand-painted chart code sets
// and reads back between calls, drawn through a QPainter owned by the caller.
// Rectangles follow the Left/Top/Right/Bottom convention with Right and Bottom exclusive:
// use Rect() to build them from edges; RectRight()/RectBottom() read the exclusive edges.

#include "charts/TColor.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QImage;
class QPainter;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TPenMode { pmCopy, pmXor, pmNotXor };
enum TBrushStyle { bsSolid, bsClear };
enum TCopyMode { cmSrcCopy, cmSrcInvert };

// Flags of single-line cell text, by their Windows values.
enum : unsigned {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_SINGLELINE = 0x20,
};

struct TPen
{
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont
{
    QString Name = QStringLiteral("ARIAL");
    int Height = 12;   // full cell height in pixels (ascent + descent)
    TColor Color = clBlack;
    bool Bold = false;
    bool Underline = false;
};

// A rectangle from its edges; Right and Bottom are exclusive.
QRect Rect(int left, int top, int right, int bottom);
inline int RectRight(const QRect &rect) { return rect.left() + rect.width(); }
inline int RectBottom(const QRect &rect) { return rect.top() + rect.height(); }

// The font of that name for the given cell height (a font height in pixels, ascent + descent of
// the named font). The names "宋体" and "ARIAL" stand for installed fonts (desktop/FontMapping.h,
// installed at start-up): "ARIAL" takes the size whose line height (QFontMetrics::height()) is
// the cell height, or the largest one below it; "宋体", whose cell is one em, takes the cell
// height as its pixel size, so that its line is taller.
QFont FontForHeight(const QString &name, int height, bool bold = false, bool underline = false);

class TCanvas
{
public:
    explicit TCanvas(QPainter &painter);

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = cmSrcCopy;

    QPainter &painter() const { return m_painter; }
    QFont qfont() const;

    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), the end point excluded; (x, y) becomes the position.
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_penPos; }

    void FillRect(const QRect &rect);                 // with the brush
    void Rectangle(const QRect &rect);                // inside in the brush, frame in the pen
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // Single-line text clipped to the rectangle, in the font colour, placed by DT_* flags.
    void DrawText(const QRect &rect, const QString &text, unsigned flags);
    // Copies the image to (x, y) in the copy mode (cmSrcInvert: exclusive or with what is below).
    void Draw(int x, int y, const QImage &image);

private:
    QPainter &m_painter;
    QPoint m_penPos;
};
