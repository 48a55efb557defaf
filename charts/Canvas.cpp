#include "charts/Canvas.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>


QRect Rect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

namespace {

// 宋体's character cell is exactly one em: the font has no internal leading, so its cell height
// is its pixel size. Its installed substitute has a line of about 1.2 em; matching
// that line to the cell would draw a cell of 12 with glyphs of 10 pixels (9 of ink), whose
// strokes merge into a blob once drawn without antialiasing. ARIAL's substitutes share Arial's
// metrics, so for it the line height is matched to the cell.
bool cellIsOneEm(const QString &name)
{
    return name == QStringLiteral("宋体");
}

// Cell heights are small whole numbers; the pixel size found for each is kept.
int pixelSizeForHeight(const QString &name, int height, bool bold)
{
    if (cellIsOneEm(name))
        return qMax(1, height);
    static QHash<QString, int> found;
    const QString key = name + QLatin1Char('/') + QString::number(height) + (bold ? QStringLiteral("b") : QString());
    const auto it = found.constFind(key);
    if (it != found.constEnd())
        return it.value();
    QFont font(name);
    font.setBold(bold);
    int best = 1;
    for (int size = qMax(1, height); size >= 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= height) {
            best = size;
            break;
        }
    }
    found.insert(key, best);
    return best;
}

Qt::PenStyle qtPenStyle(TPenStyle style)
{
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    case psSolid: break;
    }
    return Qt::SolidLine;
}

QPainter::CompositionMode qtPenMode(TPenMode mode)
{
    switch (mode) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmCopy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

QFont FontForHeight(const QString &name, int height, bool bold, bool underline)
{
    QFont font(name);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::NoAntialias);
    // A height of 0 or less asks for the default size of the system's cell text.
    font.setPixelSize(pixelSizeForHeight(name, height > 0 ? height : 13, bold));
    return font;
}

TCanvas::TCanvas(QPainter &painter)
    : m_painter(painter)
{
}

QFont TCanvas::qfont() const
{
    return FontForHeight(Font.Name, Font.Height, Font.Bold, Font.Underline);
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = m_penPos;
    m_penPos = QPoint(x, y);
    if (Pen.Style == psClear || from == m_penPos)
        return;
    // The end point is not drawn: step back one pixel along the longer direction.
    QPoint to = m_penPos;
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (qAbs(dx) >= qAbs(dy))
        to.rx() -= dx > 0 ? 1 : -1;
    else
        to.ry() -= dy > 0 ? 1 : -1;
    m_painter.save();
    QPen pen(ColorFromTColor(Pen.Color), Pen.Width <= 1 ? 0 : Pen.Width, qtPenStyle(Pen.Style));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setCompositionMode(qtPenMode(Pen.Mode));
    m_painter.drawLine(from, to);
    m_painter.restore();
}

void TCanvas::FillRect(const QRect &rect)
{
    if (Brush.Style == bsClear || rect.isEmpty())
        return;
    m_painter.fillRect(rect, ColorFromTColor(Brush.Color));
}

void TCanvas::Rectangle(const QRect &rect)
{
    if (rect.isEmpty())
        return;
    FillRect(rect);
    if (Pen.Style == psClear)
        return;
    const int w = qMax(1, Pen.Width);
    const QColor color = ColorFromTColor(Pen.Color);
    m_painter.save();
    m_painter.setCompositionMode(qtPenMode(Pen.Mode));
    m_painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), qMin(w, rect.height())), color);
    m_painter.fillRect(QRect(rect.left(), RectBottom(rect) - w, rect.width(), qMin(w, rect.height())), color);
    m_painter.fillRect(QRect(rect.left(), rect.top(), qMin(w, rect.width()), rect.height()), color);
    m_painter.fillRect(QRect(RectRight(rect) - w, rect.top(), qMin(w, rect.width()), rect.height()), color);
    m_painter.restore();
}

int TCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(qfont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    return QFontMetrics(qfont()).height();
}

void TCanvas::DrawText(const QRect &rect, const QString &text, unsigned flags)
{
    if (rect.isEmpty() || text.isEmpty())
        return;
    int alignment = Qt::TextSingleLine;
    if (flags & DT_RIGHT)
        alignment |= Qt::AlignRight;
    else if (flags & DT_CENTER)
        alignment |= Qt::AlignHCenter;
    else
        alignment |= Qt::AlignLeft;
    if (flags & DT_BOTTOM)
        alignment |= Qt::AlignBottom;
    else if (flags & DT_VCENTER)
        alignment |= Qt::AlignVCenter;
    else
        alignment |= Qt::AlignTop;
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setFont(qfont());
    m_painter.setPen(ColorFromTColor(Font.Color));
    m_painter.drawText(rect, alignment, text);
    m_painter.restore();
}

void TCanvas::Draw(int x, int y, const QImage &image)
{
    m_painter.save();
    if (CopyMode == cmSrcInvert)
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.drawImage(x, y, image);
    m_painter.restore();
}
