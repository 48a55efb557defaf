/*
 * Builds the about box: a painted banner on top, a grid with the product address and the service
 * telephone, and a centred credit line at the bottom. The address, telephone and credit come from
 * the installation's settings, each with a built-in default. Clicking the link opens the same
 * address that productAddress returns, worked out again at the click.
 */
#include "aboutunit.h"

#include "OpenLink.h"
#include "desktop/FontMapping.h"
#include "platform/AppSettings.h"
#include "service/ServiceHost.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const int LogoHeight = 72;

// The maker's data: its defaults are the demo's pages, an installation sets its own.
QString makerSetting(const QString &key, const QString &defaultValue)
{
    // Each call goes through the settings snapshot, so the values are those of settings.ini as
    // this run read it.
    return AppSettings::value(key, defaultValue);
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString());
    // The size is fixed before the logo is drawn, because logoPicture is given width() and the
    // banner must span the whole box.
    setFixedSize(310, 183);

    auto *layout = new QVBoxLayout(this);
    // There are no side or top margins, so the banner touches the edges. Only the credit line
    // keeps 6 pixels from the bottom.
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);

    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(logoPicture(width(), LogoHeight));
    layout->addWidget(Logo);

    auto *facts = new QGridLayout;
    facts->setContentsMargins(16, 4, 16, 0);
    facts->setHorizontalSpacing(8);
    facts->addWidget(new QLabel(QStringLiteral("产品网址:"), this), 0, 0);
    UrlLink = new QLabel(this);
    UrlLink->setObjectName(QStringLiteral("UrlLink"));
    UrlLink->setTextFormat(Qt::RichText);
    // The address shows whole: one too long for the row wraps onto the next line.
    UrlLink->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(productAddress().toHtmlEscaped()));
    UrlLink->setWordWrap(true);
    // The tooltip shows the plain address, while the link text holds the HTML-escaped form.
    UrlLink->setToolTip(productAddress());
    UrlLink->setCursor(Qt::PointingHandCursor);
    // The href is only "#". The handler ignores it and opens productAddress, so the link opens the
    // address it shows.
    connect(UrlLink, &QLabel::linkActivated, this, &TfrmAbout::openProductAddress);
    facts->addWidget(UrlLink, 0, 1);
    facts->addWidget(new QLabel(QStringLiteral("服务电话:"), this), 1, 0);
    Phone = new QLabel(makerSetting(QStringLiteral("servicephone"), QStringLiteral("400-000-2150")), this);
    Phone->setObjectName(QStringLiteral("Phone"));
    facts->addWidget(Phone, 1, 1);
    // Column 1 takes all the spare width, so the address has the most room before it wraps.
    facts->setColumnStretch(1, 1);
    layout->addLayout(facts);
    // The stretch pushes the credit line to the bottom of the fixed-height box.
    layout->addStretch(1);

    Credit = new QLabel(makerSetting(QStringLiteral("credit"), QStringLiteral("Quorvane 信息技术 版权所有")), this);
    Credit->setObjectName(QStringLiteral("Credit"));
    Credit->setAlignment(Qt::AlignCenter);
    Credit->setStyleSheet(QStringLiteral("color: #666;"));
    layout->addWidget(Credit);
}

QString TfrmAbout::productAddress()
{
    const QString address = makerSetting(QStringLiteral("producturl"), QStringLiteral("/help/software.html"));
    // A value starting with "/" is a path such as "/help/software.html" and is handed to
    // serviceUrl. Any other value is used as it stands.
    return address.startsWith(u'/') ? serviceUrl(address) : address;
}

void TfrmAbout::openProductAddress()
{
    OpenLink(this, productAddress());
}

// A blue banner with a small candlestick chart and the product's name.
QPixmap TfrmAbout::logoPicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x2f, 0x6f, 0xb4));
    sky.setColorAt(1, QColor(0x15, 0x3e, 0x72));
    painter.fillRect(picture.rect(), sky);

    // Candles rising from left to right: red up, green down, as the market shows them.
    const int candles[][4] = {{40, 30, 48, 24}, {34, 42, 50, 30}, {40, 28, 44, 22}, {28, 20, 36, 14}, {22, 14, 28, 10}};
    // Each candle is 8 pixels wide with 4 pixels between candles. x runs 14, 26, 38, 50, 62, so
    // the last candle ends at 70, left of the text that starts at 84.
    int x = 14;
    for (const auto &candle : candles) {
        // The four numbers are pixel rows, where a smaller number is higher in the picture.
        const int open = candle[0], close = candle[1], low = candle[2], high = candle[3];
        // A close above the open on screen (smaller y) is an up candle, drawn red.
        const QColor colour = close < open ? QColor(0xe8, 0x4a, 0x3c) : QColor(0x3c, 0xc0, 0x6a);
        painter.setPen(QPen(colour, 1.5));
        painter.drawLine(x + 4, high, x + 4, low);
        // The body is at least 2 pixels tall, so a candle with equal open and close still shows.
        painter.fillRect(QRectF(x, qMin(open, close), 8, qMax(2, qAbs(open - close))), colour);
        x += 12;
    }
    QPainterPath trend;
    trend.moveTo(12, 46);
    trend.cubicTo(30, 44, 50, 30, 74, 12);
    painter.setPen(QPen(QColor(0xff, 0xd8, 0x6a), 2));
    painter.drawPath(trend);

    QFont title(FontMapping::cjkFamily());
    title.setPixelSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The text box runs from x 84 to 6 pixels short of the right edge.
    painter.drawText(QRect(84, 10, width - 90, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvane证券决策系统"));
    QFont subtitle = title;
    subtitle.setPixelSize(12);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xd6, 0xe6, 0xf7));
    painter.drawText(QRect(84, 40, width - 90, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("大众版 2.15 · 证券研究资讯服务"));
    return picture;
}
