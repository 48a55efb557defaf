/*
 * Paints the login banner into a pixmap at run time. It lays down a diagonal blue gradient, faint
 * horizontal grid lines, and a twelve-point price line with a small candle under each point. A
 * bold white title and a smaller pale-blue subtitle go on top.
 */
#include "LoginBanner.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int BannerWidth = 354;
constexpr int BannerHeight = 90;

// A faint rising price line with a few candles behind the title.
void drawChartMotif(QPainter &painter)
{
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Grid lines fall every 18 pixels: y = 18, 36, 54 and 72 within the 90-pixel height.
    for (int y = 18; y < BannerHeight; y += 18)
        painter.drawLine(0, y, BannerWidth, y);

    const int heights[] = {58, 52, 60, 47, 50, 41, 44, 36, 39, 30, 33, 24};
    QPainterPath line;
    for (int i = 0; i < 12; ++i) {
        const QPointF point(150 + i * 18, heights[i]);
        if (i == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
        // A smaller y is higher on screen, so a point above its predecessor is a rise and gets a
        // red candle. The first point and each fall get green. Example: 52 after 58 is a rise
        // (red); 60 after 52 is a fall (green).
        const bool rising = i > 0 && heights[i] < heights[i - 1];
        painter.fillRect(QRectF(point.x() - 3, point.y() + 8, 6, 14),
                         rising ? QColor(230, 80, 70, 150) : QColor(90, 200, 120, 150));
    }
    painter.setPen(QPen(QColor(255, 220, 120), 2));
    painter.drawPath(line);
}

} // namespace

QPixmap DrawLoginBanner()
{
    QPixmap banner(BannerWidth, BannerHeight);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, BannerWidth, BannerHeight);
    background.setColorAt(0, QColor(16, 52, 110));
    background.setColorAt(1, QColor(40, 110, 180));
    painter.fillRect(banner.rect(), background);
    drawChartMotif(painter);

    QFont title = painter.font();
    title.setPixelSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 14, 320, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvane"));

    QFont subtitle = painter.font();
    subtitle.setPixelSize(16);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(220, 232, 250));
    painter.drawText(QRect(18, 48, 320, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("证券决策系统"));
    return banner;
}
