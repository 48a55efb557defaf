/*
 * Paints the picture smoothly scaled, with its proportions kept, against the widget's right edge
 * and vertically centred. Nothing is drawn for a null picture or a zero-sized widget.
 */
#include "BrandBanner.h"

#include <QPainter>
#include <QStyle>

BrandBanner::BrandBanner(const QPixmap &picture, QWidget *parent)
    : QWidget(parent)
    , m_picture(picture)
{
}

QRect BrandBanner::pictureRect() const
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return {};
    // A 200x50 picture in a 300x40 widget scales to 160x40 and starts at x 140.
    const QSize shown = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    return QStyle::alignedRect(layoutDirection(), Qt::AlignRight | Qt::AlignVCenter, shown, rect());
}

void BrandBanner::paintEvent(QPaintEvent *)
{
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}
