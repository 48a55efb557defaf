// Peak resident memory and duration of one index-ticker request against the demo's quote feed
// when the feed misbehaves, beside a normal answer. Each case runs in a child process of its
// own that makes one feed request as a tick does, reads the answer into the four label states
// and reports its peak resident memory (VmHWM) and how long the request took; the demo serves
// the feed from a process of its own, so its buffers do not count.
//
// Goals: an endless answer raises the peak by at most 50 MiB over the normal answer, and every
// request ends within the feed's deadline plus a second.

#include "mainwindow/IndexFeedRequest.h"
#include "mainwindow/IndexTicker.h"
#include "support/BenchGoal.h"
#include "support/ChildFields.h"
#include "support/DemoBench.h"
#include "support/PeakMemory.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 AllowedAboveNormal = 50 * MiB;
constexpr qint64 AllowedMs = IndexFeedRequest::TimeoutMs + 1000;

const char *const Modes[] = {"normal", "endless", "trickle", "hang"};

// The child: one feed request; prints its peak, its duration and how many labels it would set.
int runClient(const QString &feedHost)
{
    const TempProgramFolder folder(feedHost);
    IndexFeedRequest request;
    QEventLoop loop;
    int labels = -1;
    QObject::connect(&request, &IndexFeedRequest::finished, &loop, [&](bool ok, const QString &body) {
        labels = ok ? int(IndexTicker::labelStates(body).size()) : 0;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    request.start();
    loop.exec();
    return printChildNumbers({peakResidentBytes(), clock.elapsed(), labels});
}

struct Measurement
{
    qint64 peak = -1;
    qint64 ms = -1;
    int labels = -1;
};

Measurement measure(const DemoService &demo, const char *mode)
{
    if (demo.get(QStringLiteral("/demo/feed?mode=") + QLatin1String(mode)).isEmpty())
        return {};
    const std::optional<QList<qint64>> n = runSelfForNumbers({demo.baseUrl()}, 3, 120000);
    if (!n)
        return {};
    return {n->at(0), n->at(1), int(n->at(2))};
}

// The measurement, against the demo service and a program folder that names it.
int benchmark(DemoBench &bench)
{
    const DemoService &demo = bench.demo;

    std::printf("one feed request of the index ticker (allowed: +%lld MiB over the normal answer, %lld ms)\n",
                static_cast<long long>(AllowedAboveNormal / MiB), static_cast<long long>(AllowedMs));
    qint64 normal = -1;
    qint64 worstAbove = 0;
    qint64 slowest = 0;
    bool finished = true;
    bool normalRead = false;
    for (const char *mode : Modes) {
        const Measurement m = measure(demo, mode);
        if (m.peak < 0) {
            std::printf("%-8s the client did not finish (crashed or hung)\n", mode);
            finished = false;
            continue;
        }
        if (normal < 0) {
            normal = m.peak;
            normalRead = m.labels == IndexTicker::LabelCount;
        }
        const qint64 above = m.peak - normal;
        worstAbove = std::max(worstAbove, above);
        slowest = std::max(slowest, m.ms);
        std::printf("%-8s peak %6.1f MiB  (+%6.1f MiB)  %5lld ms  %d labels\n", mode, double(m.peak) / MiB,
                    double(above) / MiB, static_cast<long long>(m.ms), m.labels);
    }
    // The figures mean something only when the normal answer was read whole.
    const bool memoryMet = finished && normalRead && worstAbove <= AllowedAboveNormal;
    const bool timeMet = finished && slowest <= AllowedMs;
    const QString unfinished = finished ? QString() : QStringLiteral(", a request did not finish");
    const int memory = reportGoal("bench_indexfeed", memoryMet,
                                  QStringLiteral("an endless feed answer adds at most %1 MiB").arg(AllowedAboveNormal / MiB),
                                  QStringLiteral("+%1 MiB%2%3")
                                      .arg(double(worstAbove) / MiB, 0, 'f', 1)
                                      .arg(normalRead ? QString() : QStringLiteral(", the normal answer was not read"))
                                      .arg(unfinished));
    const int time = reportGoal("bench_indexfeed", timeMet,
                                QStringLiteral("every feed request ends within %1 ms").arg(AllowedMs),
                                QStringLiteral("slowest %1 ms%2").arg(slowest).arg(unfinished));
    return memory | time;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<QStringList> child = measuredChildArguments(argc, argv))
        return runClient(child->value(0));
    return runAgainstDemo("bench_indexfeed", benchmark);
}
