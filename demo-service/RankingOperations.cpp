// The technical ranking: "getcommenddate" and "getcommendstocklist" rank the Shanghai and
// Shenzhen shares by the change of their simulated close over a period (the last 1, 3, 5,
// 10, 20 or 30 trading days), strongest first ("Buy") or weakest first ("Sel").
//
// A ranking line: code|name|start date|close then|latest price|price at the end|end date|
// days|profit in per cent ("12.34%"; for weak stocks the loss avoided)|rating counts
// ("买:3 观:1 卖:0", from the report sample).

#include "DemoAccounts.h"
#include "DemoClock.h"
#include "DemoCodeTables.h"
#include "DemoRegistry.h"
#include "MarketSimulation.h"
#include "ReportSample.h"

#include <algorithm>

namespace {

constexpr int LongestPeriod = 30;
constexpr int LinesPerRanking = 30;
const QString BadLogin = QStringLiteral("FAIL\r用户名或密码错误");

struct Recent
{
    const DemoStock *stock = nullptr;
    QList<double> closes;   // the last LongestPeriod + 1 closes, oldest first
};

// The recent closes of every share, worked out once for each moment of the clock (a fixed
// clock: once for the run).
const QList<Recent> &recentCloses(const QDateTime &now)
{
    static QDateTime cachedFor;
    static QList<Recent> cached;
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (cachedFor != minute || cached.isEmpty()) {
        cached.clear();
        for (const DemoStock &stock : DemoShSzStocks()) {
            if (!stock.index)
                cached.append({&stock, MarketSimulation::closes(stock.code, now, LongestPeriod + 1)});
        }
        cachedFor = minute;
    }
    return cached;
}

// The trading day that lies days trading days before the session's.
QDate daysBefore(QDate day, int days)
{
    while (days > 0) {
        day = day.addDays(-1);
        if (day.dayOfWeek() <= 5)
            --days;
    }
    return day;
}

SoapAnswer commendDate(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(BadLogin);
    const MarketSimulation::Session session = MarketSimulation::session(QStringLiteral("SH000001"), DemoClock::now());
    return SoapAnswer::ok(session.date.toString(QStringLiteral("yyyy-MM-dd")));
}

SoapAnswer commendList(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(BadLogin);
    const bool strong = params.value(3).trimmed().compare(QLatin1String("buy"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int period = params.value(4).trimmed().toInt(&ok);
    if (!ok || period < 1 || period > LongestPeriod)
        return SoapAnswer::ok({});

    const QDateTime now = DemoClock::now();
    struct Ranked
    {
        const Recent *recent;
        double change;
    };
    QList<Ranked> ranked;
    for (const Recent &recent : recentCloses(now)) {
        if (recent.closes.size() > period) {
            const double then = recent.closes.at(recent.closes.size() - 1 - period);
            ranked.append({&recent, (recent.closes.last() - then) / then});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [strong](const Ranked &a, const Ranked &b) {
        return strong ? a.change > b.change : a.change < b.change;
    });

    const QDate end = MarketSimulation::session(QStringLiteral("SH000001"), now).date;
    const QString start = daysBefore(end, period).toString(QStringLiteral("yyyy-MM-dd"));
    QStringList lines;
    for (qsizetype i = 0; i < ranked.size() && i < LinesPerRanking; ++i) {
        const Recent &recent = *ranked.at(i).recent;
        const double latest = recent.closes.last();
        const double profit = 100.0 * (strong ? ranked.at(i).change : -ranked.at(i).change);
        const ReportSample::RatingCounts counts = ReportSample::instance().ratingCounts(recent.stock->simcode);
        lines.append(QStringList{recent.stock->code, recent.stock->name, start,
                                 QString::number(recent.closes.at(recent.closes.size() - 1 - period), 'f', 2),
                                 QString::number(latest, 'f', 2), QString::number(latest, 'f', 2),
                                 end.toString(QStringLiteral("yyyy-MM-dd")), QString::number(period),
                                 QString::number(profit, 'f', 2) + u'%',
                                 QStringLiteral("买:%1 观:%2 卖:%3").arg(counts.buy).arg(counts.hold).arg(counts.sell)}
                         .join(u'|'));
    }
    return SoapAnswer::ok(lines.join(u'\r'));
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addOperation(QStringLiteral("getcommenddate"), commendDate);
    registry.addOperation(QStringLiteral("getcommendstocklist"), commendList);
});

} // namespace
