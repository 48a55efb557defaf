// The idle cost of the client once the chart pages have been used: the client runs as a child
// process (its own start, logged in through the real dialog, offscreen) against the demo
// service, opens the diagnosis, Hong Kong, ranking and forecast pages, returns to the home page
// and is then left alone. Its processor time over 15 s comes from /proc/PID/stat (all threads
// of the process; the browser engine's helper processes are shown beside it). Goal: the client
// process at most 1 % of one core.

#include "support/BenchGoal.h"
#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

constexpr int IdleMs = 15000;
// The pages finish what they started (the home page's load, a last repaint) before the count.
constexpr int SettleMs = 3000;
constexpr double GoalPercent = 1.0;

struct ProcessTimes
{
    qint64 parent = 0;
    qint64 ticks = 0;   // user + system time in clock ticks
};

// The fields after the command name (which may hold blanks) of /proc/PID/stat.
std::optional<ProcessTimes> readStat(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // From the state (field 3 of the whole line): ppid is field 4, utime 14, stime 15.
    if (fields.size() < 13)
        return std::nullopt;
    return ProcessTimes{fields.at(1).toLongLong(), fields.at(11).toLongLong() + fields.at(12).toLongLong()};
}

// Ticks of the process alone, and of the process with all its descendants.
std::pair<qint64, qint64> ticksOf(qint64 root)
{
    QHash<qint64, ProcessTimes> all;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        if (const auto times = readStat(entry))
            all.insert(pid, *times);
    }
    auto descends = [&all, root](qint64 pid) {
        for (int depth = 0; depth < 64 && pid > 1; ++depth) {
            if (pid == root)
                return true;
            pid = all.value(pid).parent;
        }
        return false;
    };
    qint64 tree = 0;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (descends(it.key()))
            tree += it.value().ticks;
    }
    return {all.value(root).ticks, tree};
}

void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    DemoService demo;
    if (!demo.isRunning()) {
        std::fprintf(stderr, "demo service did not start\n");
        return 1;
    }
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    QDir().mkpath(folder.file(QStringLiteral("Data/kdata")));

    ClientProcess client(folder.path());
    if (!client.waitForLine(QStringLiteral("ready"), 120000)) {
        std::fprintf(stderr, "the client did not log in\n");
        return 1;
    }
    for (const char *page : {"diagnosis", "hongkong", "ranking", "forecast", "home"}) {
        if (!client.run(QString::fromLatin1(page), 60000)) {
            std::fprintf(stderr, "the client did not finish \"%s\"\n", page);
            return 1;
        }
    }
    idle(SettleMs);

    const qint64 pid = client.pid();
    const auto before = ticksOf(pid);
    idle(IdleMs);
    const auto after = ticksOf(pid);
    const double perTick = 100.0 / (double(sysconf(_SC_CLK_TCK)) * IdleMs / 1000.0);
    const double process = double(after.first - before.first) * perTick;
    const double tree = double(after.second - before.second) * perTick;
    std::printf("idle over %d s: client process %.2f %% of a core, with its helper processes %.2f %%\n",
                IdleMs / 1000, process, tree);

    client.send(QStringLiteral("exit"));
    client.waitForExit(10000);   // the client process object ends it otherwise

    return reportGoal("bench_idle", process <= GoalPercent,
                      QStringLiteral("client idles at <= %1 % of a core over %2 s after the chart pages")
                          .arg(GoalPercent)
                          .arg(IdleMs / 1000),
                      QStringLiteral("%1 % (with helper processes %2 %)").arg(process, 0, 'f', 2).arg(tree, 0, 'f', 2));
}
