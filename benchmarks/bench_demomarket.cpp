// The demo service's heavy answers, timed end to end over HTTP (each must stay well inside the
// client's 5000 ms request limit):
// - a report list under a condition of 8,000 terms (goal: median under 1000 ms);
// - the whole day history of a stock listed years ago, a different stock each round so that
//   nothing is served from the demo's cache (goal: median under 1000 ms);
// - a ranking of every share, first request after start (goal: under 3000 ms).

#include "service/ShareUnit.h"
#include "support/BenchGoal.h"
#include "support/DemoBench.h"
#include "support/Median.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Rounds = 9;

double timed(const QString &operation, const QStringList &parameters)
{
    QElapsedTimer timer;
    timer.start();
    const QString reply = CallSoap(operation, QStringList{QStringLiteral("demo"), QStringLiteral("stock888")} + parameters);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    return reply.isEmpty() || reply.startsWith(QLatin1String("FAIL")) ? -1 : elapsed;
}

// The measurement, against the demo service and a program folder that names it.
int benchmark(DemoBench &)
{

    const double ranking = timed(QStringLiteral("getcommendstocklist"), {QString(), QStringLiteral("Buy"), QStringLiteral("5")});

    QString condition;
    for (int i = 0; i < 7999; ++i)
        condition += QStringLiteral("id=0 or ");
    condition += QStringLiteral("id=100001");
    const QStringList codes{"SH600000", "SH600028", "SH600030", "SH600036", "SH600519", "SH600900",
                            "SH601318", "SH601398", "SH601857", "SH601988"};
    QList<double> lists;
    QList<double> days;
    for (int round = 0; round < Rounds; ++round) {
        const double list = timed(QStringLiteral("getcontentlist2"),
                                  {QStringLiteral("543"), QStringLiteral("1"), QStringLiteral("40"), condition});
        const double day = timed(QStringLiteral("getkquotazip"), {QStringLiteral("HQFQ"), codes.at(round), QStringLiteral("0")});
        if (list < 0 || day < 0 || ranking < 0) {
            std::fprintf(stderr, "a request failed\n");
            return 1;
        }
        lists.append(list);
        days.append(day);
    }
    const double list = median(lists);
    const double day = median(days);
    std::printf("report list, 8000-term condition: median %.1f ms (goal < 1000 ms)\n", list);
    std::printf("day history of an old stock:      median %.1f ms (goal < 1000 ms)\n", day);
    std::printf("first ranking of every share:     %.1f ms (goal < 3000 ms)\n", ranking);
    const auto ms = [](double value) { return QStringLiteral("%1 ms").arg(value, 0, 'f', 1); };
    const int missed = reportGoal("bench_demomarket", list < 1000, QStringLiteral("report list of an 8000-term condition < 1000 ms"), ms(list))
                       + reportGoal("bench_demomarket", day < 1000, QStringLiteral("day history of an old stock < 1000 ms"), ms(day))
                       + reportGoal("bench_demomarket", ranking < 3000, QStringLiteral("first ranking of every share < 3000 ms"), ms(ranking));
    return missed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runAgainstDemo("bench_demomarket", benchmark, {QStringLiteral("--now"), QStringLiteral("2026-12-11 14:30")});
}
