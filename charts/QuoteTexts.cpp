/*
 * Turns a quote snapshot and minute records into the strings of the quote box and the minute
 * read-out, shifts chart time labels, and builds company-file paths on the service host. Every
 * number passes through TwoDecimals, so non-finite values show as 0.00 and nothing shows as -0.00.
 */
#include "charts/QuoteTexts.h"

#include "platform/DayNumber.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace QuoteTexts {

QString TwoDecimals(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 2);
    // A small negative value such as -0.004 rounds to "-0.00", which is shown unsigned.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

QuoteBox QuoteBoxTexts(const TQuoteSnapshot &quote)
{
    QuoteBox box;
    const double change = double(quote.Price) - double(quote.PrevClose);
    // An unchanged price counts as a rise and shows red; only a fall shows green.
    box.Color = quote.Price - quote.PrevClose >= 0 ? clRed : TColor(0x00008000);
    // Before the first trade Price is 0: the box then shows the previous close as the price and a
    // change of 0.00.
    const bool traded = quote.Price > 0;
    box.xj = TwoDecimals(traded ? quote.Price : quote.PrevClose);
    box.jk = TwoDecimals(quote.Open);
    box.zd = traded ? TwoDecimals(change) : QStringLiteral("0.00");
    // Without a previous close there is nothing to compare with.
    if (traded && quote.PrevClose != 0)
        box.zf = TwoDecimals(change / double(quote.PrevClose) * 100) + QLatin1Char('%');
    else
        box.zf = QStringLiteral("0.00");
    box.zl = TwoDecimals(quote.Volume);
    box.zg = TwoDecimals(quote.High);
    box.zuid = TwoDecimals(quote.Low);
    box.m1 = TwoDecimals(quote.Bids[0]);
    box.mai1 = TwoDecimals(quote.Asks[0]);
    return box;
}

std::optional<QString> MinuteReadout(const TArrayTikData &ticks, int valueIndex, double yValue, float prevClose,
                                     int pricePoints)
{
    // The negated test also refuses a NaN previous close, which would otherwise pass a plain
    // `prevClose <= 0` check.
    if (valueIndex < 0 || valueIndex >= ticks.size() || !(prevClose > 0) || pricePoints < 1)
        return std::nullopt;
    const TTikData &r = ticks.at(valueIndex);
    const double p = prevClose;
    const double change = double(r.Price()) - p;
    // An empty first line, then label and value pairs; turnover is shown in units of 10000, so
    // 1234567 reads "123.46万".
    const QStringList lines{
        QString(),
        QStringLiteral("时间"),
        DayNumber::toDateTime(r.Time).time().toString(QStringLiteral("hh:mm:ss")),
        QStringLiteral("价位"),
        TwoDecimals(yValue),
        QStringLiteral("涨跌"),
        TwoDecimals(change),
        QStringLiteral("涨幅"),
        TwoDecimals(change / p * 100) + QLatin1Char('%'),
        QStringLiteral("成交量"),
        TwoDecimals(r.Volume()),
        QStringLiteral("成交额"),
        TwoDecimals(double(r.Turnover()) / 10000) + QStringLiteral("万"),
    };
    // Carriage returns; the chart turns them into line feeds when it shows the text.
    return lines.join(QChar(13));
}

QString ShiftedTimeLabel(const QString &label, const TMarketDescription &market)
{
    // ":00" is appended so the "hh:mm" label parses; with an AfternoonShiftMinutes of 90, a label
    // 11:45 past the threshold reads 13:15, while unparsable labels and those at or before the
    // threshold stay as given.
    const QTime time = QTime::fromString(label + QStringLiteral(":00"), QStringLiteral("hh:mm:ss"));
    if (!time.isValid() || time <= market.LabelShiftAfter)
        return label;
    return time.addSecs(market.AfternoonShiftMinutes * 60).toString(QStringLiteral("hh:mm"));
}

namespace {

// The code goes into the address as data, never as a part of it.
QString StockCodeParameter(const QString &code)
{
    // Percent-encoding keeps characters such as '&' or '=' in the code from adding parameters:
    // "A&B" becomes "A%26B".
    return QStringLiteral("&stockcode=") + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

} // namespace

QString CompanyFilePath(int tag, const QString &code)
{
    return QStringLiteral("/member/modules/stock/pro/f10/getf10.php?t=") + QString::number(tag)
        + StockCodeParameter(code);
}

QString HongKongCompanyFilePath(const QString &code)
{
    return QStringLiteral("/member/modules/stock/pro/f10/getf10.php?k=hk&t=999") + StockCodeParameter(code);
}

} // namespace QuoteTexts
