// Pages about stocks and the market: the company-file pages ("f10") and the index forecast's
// chart page of a day.

#include "DemoClock.h"
#include "DemoCodeTables.h"
#include "DemoRegistry.h"
#include "MarketSimulation.h"

#include <algorithm>

namespace {

// Shared prefix of both pages registered at the end of this file; each page's address is this
// followed by its own relative path.
const QString ModulePath = QStringLiteral("/member/modules/stock/pro/");

// Wraps a body into a whole UTF-8 HTML page. Only the title is escaped here; the body goes in as
// given, so callers escape any text they put into it.
QString document(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:12px;background:#fff}"
                          "h1{font-size:18px;color:#1f4e8c}</style></head>\n<body>%2</body></html>\n")
        .arg(title.toHtmlEscaped(), body);
}

// The sixteen company-file pages of a Shanghai or Shenzhen stock, by t; Hong Kong stocks
// have one page (t=999).
QString companyFileName(int t)
{
    static const QStringList names{
        QStringLiteral("最新提示"), QStringLiteral("公司概况"), QStringLiteral("财务分析"), QStringLiteral("股东研究"),
        QStringLiteral("股本股改"), QStringLiteral("重要事项"), QStringLiteral("公司报导"), QStringLiteral("行业分析"),
        QStringLiteral("公司大事"), QStringLiteral("港澳分析"), QStringLiteral("经营分析"), QStringLiteral("主力追踪"),
        QStringLiteral("分红扩股"), QStringLiteral("高层治理"), QStringLiteral("百家争鸣"), QStringLiteral("关联个股")};
    // t counts from 1, so t=3 gives names.at(2), the third name. Zero, a negative t, anything past
    // sixteen and t=999 all fall to the generic page name.
    return t >= 1 && t <= names.size() ? names.at(t - 1) : QStringLiteral("个股档案");
}

// A missing or non-numeric t reads as 0 and so gets the generic name. The code is trimmed and
// upper-cased only for the lookup; an unknown code still answers 200, with a page whose heading
// repeats the code as typed, escaped.
PageAnswer companyFile(const PageRequest &request)
{
    const QString code = request.query.queryItemValue(QStringLiteral("stockcode"), QUrl::FullyDecoded).trimmed();
    const int t = request.query.queryItemValue(QStringLiteral("t")).toInt();
    const DemoStock *stock = DemoFindStock(code.toUpper());
    if (!stock) {
        return PageAnswer::html(document(QStringLiteral("个股档案"),
                                         QStringLiteral("<h1 id=\"heading\">没有找到股票 %1</h1>").arg(code.toHtmlEscaped())));
    }
    const QString part = companyFileName(t);
    // The title carries the stock, the part and t so a check can tell which of the pages was
    // loaded.
    const QString title = QStringLiteral("%1 %2 t=%3").arg(stock->name, part).arg(t);
    const QString body = QStringLiteral("<h1 id=\"heading\">%1（%2）%3</h1>"
                                        "<p id=\"code\">%4</p><p>本页为演示服务的示例内容。</p>")
                             .arg(stock->name.toHtmlEscaped(), stock->simcode, part.toHtmlEscaped(), stock->code);
    return PageAnswer::html(document(title, body));
}

// The Shanghai composite's minutes of the day as a line.
QString dayChart(const QDate &day, const QDateTime &now)
{
    // A past day complete; the session's day as far as it has gone.
    const QDateTime moment = day < now.date() ? QDateTime(day, QTime(15, 0)) : now;
    const QList<MarketMinute> minutes = MarketSimulation::minutes(QStringLiteral("SH000001"), moment);
    // No minutes yields an empty string, which forecastChart shows as a day without quotes.
    if (minutes.isEmpty())
        return {};
    double low = minutes.first().price;
    double high = low;
    for (const MarketMinute &minute : minutes) {
        low = std::min(low, minute.price);
        high = std::max(high, minute.price);
    }
    // The 0.01 floor keeps a flat day from dividing by zero; every point then lies on y=10.
    const double span = std::max(high - low, 0.01);
    QStringList points;
    for (qsizetype i = 0; i < minutes.size(); ++i) {
        // x spreads the minutes evenly from 10 to 590: with 241 minutes, i=120 lands at
        // 10+580*120/240=300. The max with 1 keeps a single minute from dividing by zero and puts
        // it at x=10.
        const double x = 10.0 + 580.0 * double(i) / double(std::max<qsizetype>(1, minutes.size() - 1));
        // y puts the day's high at 10 and its low at 190: high 3010, low 2990 and price 3000 give
        // 10+180*10/20=100.
        const double y = 10.0 + 180.0 * (high - minutes.at(i).price) / span;
        points.append(QStringLiteral("%1,%2").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1));
    }
    return QStringLiteral("<svg id=\"chart\" width=\"600\" height=\"200\" style=\"background:#000\">"
                          "<polyline fill=\"none\" stroke=\"#fff\" points=\"%1\"/></svg>"
                          "<p id=\"close\">收盘 %2　最高 %3　最低 %4</p>")
        .arg(points.join(u' '))
        .arg(minutes.last().price, 0, 'f', 2)
        .arg(high, 0, 'f', 2)
        .arg(low, 0, 'f', 2);
}

// The date must match yyyy-MM-dd exactly, fall on Monday to Friday (dayOfWeek 1 to 5) and not lie
// after the date of the session the simulation gives for now. Any other day, or one without
// minutes, answers the 该日无行情 paragraph. The title echoes the raw text, which document escapes.
PageAnswer forecastChart(const PageRequest &request)
{
    const QString text = request.query.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded).trimmed();
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    const QDateTime now = DemoClock::now();
    const QDate last = MarketSimulation::session(QStringLiteral("SH000001"), now).date;
    QString body = QStringLiteral("<h1 id=\"heading\">大盘走势 %1</h1>").arg(text.toHtmlEscaped());
    const QString chart = day.isValid() && day.dayOfWeek() <= 5 && day <= last ? dayChart(day, now) : QString();
    body += chart.isEmpty() ? QStringLiteral("<p id=\"none\">该日无行情</p>") : chart;
    return PageAnswer::html(document(QStringLiteral("大盘预测 date=%1").arg(text), body));
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addPage(ModulePath + QStringLiteral("f10/getf10.php"), companyFile);
    registry.addPage(ModulePath + QStringLiteral("dp/dp.php"), forecastChart);
});

} // namespace
