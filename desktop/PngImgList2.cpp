#include "desktop/PngImgList2.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace PngImgList2 {

namespace {

// A round badge in the colour with a white sign: a plus to add, a minus to remove.
QImage badge(const QColor &colour, bool plus)
{
    QImage pixmap(Side, Side, QImage::Format_ARGB32_Premultiplied);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, Side - 3, Side - 3));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int middle = Side / 2;
    painter.fillRect(QRect(4, middle - 1, Side - 8, 2), Qt::white);
    if (plus)
        painter.fillRect(QRect(middle - 1, 4, 2, Side - 8), Qt::white);
    return pixmap;
}

} // namespace

QPixmap picture(int index)
{
    // Drawn once, kept as images, which may outlive the application object.
    static const QHash<int, QImage> pictures{
        {AddImage, badge(QColor(0x2e, 0x9b, 0x4a), true)},
        {RemoveImage, badge(QColor(0xd0, 0x3b, 0x34), false)},
    };
    const auto found = pictures.constFind(index);
    return found == pictures.constEnd() ? QPixmap() : QPixmap::fromImage(found.value());
}

} // namespace PngImgList2
