// The idle cost of the client on every page of its main window: the client runs as a child
// process (its own start, logged in through the real dialog) against the demo service, opens
// each page once, and then shows each page in turn and is left alone there, first with the
// keyboard focus on the main window itself (no caret anywhere), then, where the page has a text
// box of its own, with the caret blinking in that box. Its processor time comes from
// /proc/PID/stat (all threads of the process; the browser engine's helper processes are shown
// beside it). Both runs happen offscreen and on a virtual X display (Xvfb), where each repaint
// really reaches a screen. Goals, over 15 s: the client process at most 1 % of one core on the
// home page without a caret, and with the caret blinking in the Hong Kong code box; the other
// pages are counted over 10 s and shown as information. The client must be alive at both ends
// of each count, and a client that has exited must count as gone.

#include "support/BenchGoal.h"
#include "support/ClientProcess.h"
#include "support/DemoBench.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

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

constexpr int GoalIdleMs = 15000;
// The figures beside the goals count over a shorter time, to keep the run short.
constexpr int InformationIdleMs = 10000;
// The pages finish what they started (the home page's load, a last repaint) before the count.
constexpr int SettleMs = 3000;
constexpr double GoalPercent = 1.0;
// The demo channel's clips last a few seconds each.
constexpr int PlaylistMs = 12000;

struct ProcessTimes
{
    qint64 parent = 0;
    qint64 ticks = 0;   // user + system time in clock ticks
    bool zombie = false;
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
    return ProcessTimes{fields.at(1).toLongLong(), fields.at(11).toLongLong() + fields.at(12).toLongLong(),
                        fields.at(0) == "Z"};
}

// Ticks of the process alone, and of the process with all its descendants; nothing when the
// process has gone or is a zombie.
std::optional<std::pair<qint64, qint64>> ticksOf(qint64 root)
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
    const auto process = all.constFind(root);
    if (process == all.cend() || process->zombie)
        return std::nullopt;
    return std::pair{process->ticks, tree};
}

void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct IdleFigures
{
    double process = 0;
    double tree = 0;
    bool alive = false;   // the client ran at both ends of the count
};

IdleFigures measureIdle(const ClientProcess &client, int milliseconds)
{
    const qint64 pid = client.pid();
    const auto before = ticksOf(pid);
    idle(milliseconds);
    const auto after = ticksOf(pid);
    IdleFigures figures;
    figures.alive = before && after && client.isRunning();
    if (!figures.alive)
        return figures;
    const double perTick = 100.0 / (double(sysconf(_SC_CLK_TCK)) * milliseconds / 1000.0);
    figures.process = double(after->first - before->first) * perTick;
    figures.tree = double(after->second - before->second) * perTick;
    return figures;
}

QString measuredText(const IdleFigures &figures)
{
    if (!figures.alive)
        return QStringLiteral("nothing: the client was not running");
    return QStringLiteral("%1 % (with helper processes %2 %)")
        .arg(figures.process, 0, 'f', 2)
        .arg(figures.tree, 0, 'f', 2);
}

int reportIdle(const QString &what, const QString &platform, const IdleFigures &figures)
{
    const QString goal = QStringLiteral("client idles at <= %1 % of a core over %2 s %3 (%4)")
                             .arg(GoalPercent)
                             .arg(GoalIdleMs / 1000)
                             .arg(what, platform);
    return reportGoal("bench_idle", figures.alive && figures.process <= GoalPercent, goal, measuredText(figures));
}

// A figure beside the goals: it changes no verdict, but a dead client still fails the run.
int reportInformation(const QString &what, const QString &platform, const IdleFigures &figures)
{
    std::printf("INFO bench_idle: client idle over %d s %s (%s): %s\n", InformationIdleMs / 1000, qPrintable(what),
                qPrintable(platform), qPrintable(measuredText(figures)));
    std::fflush(stdout);
    return figures.alive ? 0 : 1;
}

// The check of the counts itself: a client that has exited must count as gone, or a count over
// a dead client would pass as an idle one. Returns a FAIL line's count.
int checkLiveness(const ClientProcess &gone, const QString &platform)
{
    const IdleFigures figures = measureIdle(gone, 0);
    const QString goal = QStringLiteral("a client that has exited counts as gone (%1)").arg(platform);
    return reportGoal("bench_idle", !figures.alive, goal,
                      figures.alive ? QStringLiteral("it counted as running") : QStringLiteral("gone"));
}

// A page of the main window: the scripted client's command that shows it, its name in the
// report, and the object name of its own text box (nullptr without one).
struct Page
{
    const char *command;
    const char *title;
    const char *box;
};

// Home comes first, after every page has been opened once: its figure without the caret is
// the goal for an idle window; the Hong Kong code box's with the caret is the caret's goal.
constexpr Page Pages[] = {
    {"home", "the home page", nullptr},
    {"reports", "the report list", "SearchKey"},
    {"forecast", "the index forecast", "DpDate"},
    {"ranking", "the ranking", nullptr},
    {"diagnosis", "the diagnosis", "HqStockCode"},
    {"hongkong", "the Hong Kong page", "CodeInput"},
    {"notice", "the docked web page 今日提示", "bsSkinDateEdit1"},
    {"video", "the video page after its playlist", nullptr},
};

bool isGoal(const Page &page, bool caret)
{
    return qstrcmp(page.command, caret ? "hongkong" : "home") == 0;
}

// Gives the keyboard focus to the box, or with "none" to the main window itself, and checks the
// answer: that widget holds the focus in the active window. Returns a FAIL line's count.
int focusOn(ClientProcess &client, const char *box, const QString &where, const QString &platform)
{
    const QString wanted = box ? QString::fromLatin1(box) : QStringLiteral("none");
    client.send(QStringLiteral("focus ") + wanted);
    const QString focus = client.waitForLineStartingWith(QStringLiteral("focus "), 60000);
    const QString expected = box ? wanted : QStringLiteral("TMainForm");
    if (focus == QStringLiteral("focus %1 active").arg(expected))
        return 0;
    const QString goal = box ? QStringLiteral("the caret blinks in %1 (%2)").arg(where, platform)
                             : QStringLiteral("no text box holds the focus on %1 (%2)").arg(where, platform);
    return reportGoal("bench_idle", false, goal, QStringLiteral("\"%1\" instead").arg(focus));
}

int measurePage(ClientProcess &client, const Page &page, bool caret, const QString &platform)
{
    const QString title = QString::fromUtf8(page.title);
    int missed = focusOn(client, caret ? page.box : nullptr, title, platform);
    idle(SettleMs);
    if (isGoal(page, caret)) {
        const QString what = caret ? QStringLiteral("with the caret blinking in the Hong Kong code box")
                                   : QStringLiteral("after the chart pages");
        return missed + reportIdle(what, platform, measureIdle(client, GoalIdleMs));
    }
    const QString what = caret ? QStringLiteral("on %1 with the caret in %2").arg(title, QString::fromLatin1(page.box))
                               : QStringLiteral("on %1 without a caret").arg(title);
    return missed + reportInformation(what, platform, measureIdle(client, InformationIdleMs));
}

// One client on the platform given: every page once, then each page in turn, idle without a
// caret and, where the page has a text box, with the caret blinking there. Returns the number
// of goals missed.
int runClient(const QString &programFolder, const QString &platform, const QProcessEnvironment &environment)
{
    ClientProcess client(programFolder, environment);
    if (!client.waitForLine(QStringLiteral("ready"), 120000)) {
        std::fprintf(stderr, "the client did not log in (%s)\n", qPrintable(platform));
        return 2;
    }
    auto show = [&client, &platform](const char *command) {
        if (client.run(QString::fromLatin1(command), 60000))
            return true;
        std::fprintf(stderr, "the client did not finish \"%s\" (%s)\n", command, qPrintable(platform));
        return false;
    };
    for (const char *page : {"diagnosis", "hongkong", "ranking", "forecast", "reports", "notice", "video"}) {
        if (!show(page))
            return 2;
    }
    int missed = 0;
    for (const Page &page : Pages) {
        if (!show(page.command))
            return missed + 1;
        // The video page's playlist plays to its end before the count.
        if (qstrcmp(page.command, "video") == 0)
            idle(PlaylistMs);
        missed += measurePage(client, page, false, platform);
        if (page.box)
            missed += measurePage(client, page, true, platform);
    }

    client.send(QStringLiteral("exit"));
    if (client.waitForExit(10000))   // the client process object ends it otherwise
        missed += checkLiveness(client, platform);
    return missed;
}

// The measurement, against the demo service and a program folder that names it.
int benchmark(DemoBench &bench)
{
    const TempProgramFolder &folder = bench.folder;
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    QDir().mkpath(folder.file(QStringLiteral("Data/kdata")));

    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    int missed = runClient(folder.path(), QStringLiteral("offscreen"), offscreen);

    const VirtualDisplay display;
    if (display.display().isEmpty()) {
        missed += reportGoal("bench_idle", false, QStringLiteral("the client idles on a virtual X display"),
                             QStringLiteral("nothing: Xvfb did not start"));
    } else {
        missed += runClient(folder.path(), QStringLiteral("Xvfb"), display.environment(offscreen));
    }
    return missed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runAgainstDemo("bench_idle", benchmark);
}
