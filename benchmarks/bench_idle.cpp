// The idle cost of the client once the chart pages have been used: the client runs as a child
// process (its own start, logged in through the real dialog) against the demo service, opens
// the diagnosis, Hong Kong, ranking and forecast pages, returns to the home page and is then
// left alone; then it opens the Hong Kong page again, whose code box takes the keyboard focus,
// and is left alone with the caret blinking there. Its processor time over 15 s comes from
// /proc/PID/stat (all threads of the process; the browser engine's helper processes are shown
// beside it). Both runs happen offscreen and on a virtual X display (Xvfb), where each repaint
// really reaches a screen. Goals: the client process at most 1 % of one core in every run, and
// it must be alive at both ends of each count.

#include "support/BenchGoal.h"
#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <utility>

#include <signal.h>
#include <sys/prctl.h>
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

// Xvfb on a display number of its own, ended with this program.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        for (int number = 90; number < 130; ++number) {
            if (QFile::exists(socketOf(number)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const pid_t starter = getpid();
            m_process.setChildProcessModifier([starter] {
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (getppid() != starter)
                    _exit(1);
            });
            m_process.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                                     QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_process.waitForStarted())
                return;
            // Ready once its socket is there.
            const QDeadlineTimer deadline(20000);
            while (!QFile::exists(socketOf(number)) && m_process.state() == QProcess::Running && !deadline.hasExpired())
                m_process.waitForFinished(50);
            if (QFile::exists(socketOf(number)) && m_process.state() == QProcess::Running)
                m_display = QStringLiteral(":%1").arg(number);
            return;
        }
    }
    ~VirtualDisplay()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", or empty when Xvfb could not start.
    QString display() const { return m_display; }

private:
    static QString socketOf(int number) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(number); }

    QProcess m_process;
    QString m_display;
};

struct IdleFigures
{
    double process = 0;
    double tree = 0;
    bool alive = false;   // the client ran at both ends of the count
};

IdleFigures measureIdle(const ClientProcess &client)
{
    const qint64 pid = client.pid();
    const auto before = ticksOf(pid);
    idle(IdleMs);
    const auto after = ticksOf(pid);
    IdleFigures figures;
    figures.alive = before && after && client.isRunning();
    if (!figures.alive)
        return figures;
    const double perTick = 100.0 / (double(sysconf(_SC_CLK_TCK)) * IdleMs / 1000.0);
    figures.process = double(after->first - before->first) * perTick;
    figures.tree = double(after->second - before->second) * perTick;
    return figures;
}

int reportIdle(const char *what, const QString &platform, const IdleFigures &figures)
{
    const QString goal = QStringLiteral("client idles at <= %1 % of a core over %2 s %3 (%4)")
                             .arg(GoalPercent)
                             .arg(IdleMs / 1000)
                             .arg(QString::fromUtf8(what), platform);
    if (!figures.alive)
        return reportGoal("bench_idle", false, goal, QStringLiteral("nothing: the client was not running"));
    return reportGoal("bench_idle", figures.process <= GoalPercent, goal,
                      QStringLiteral("%1 % (with helper processes %2 %)")
                          .arg(figures.process, 0, 'f', 2)
                          .arg(figures.tree, 0, 'f', 2));
}

// One client on the platform given: the pages, then idle on the home page; then the Hong Kong
// page, idle with the caret in its code box. Returns the number of goals missed.
int runClient(const QString &programFolder, const QString &platform, const QProcessEnvironment &environment)
{
    ClientProcess client(programFolder, environment);
    if (!client.waitForLine(QStringLiteral("ready"), 120000)) {
        std::fprintf(stderr, "the client did not log in (%s)\n", qPrintable(platform));
        return 2;
    }
    for (const char *page : {"diagnosis", "hongkong", "ranking", "forecast", "home"}) {
        if (!client.run(QString::fromLatin1(page), 60000)) {
            std::fprintf(stderr, "the client did not finish \"%s\" (%s)\n", page, qPrintable(platform));
            return 2;
        }
    }
    idle(SettleMs);
    int missed = reportIdle("after the chart pages", platform, measureIdle(client));

    if (!client.run(QStringLiteral("hongkong"), 60000)) {
        std::fprintf(stderr, "the client did not finish \"hongkong\" (%s)\n", qPrintable(platform));
        return missed + 1;
    }
    client.send(QStringLiteral("focus"));
    // The caret really is in the code box, in the active window, so it blinks.
    const QString focus = client.waitForLineStartingWith(QStringLiteral("focus "), 60000);
    const bool caret = focus == QLatin1String("focus CodeInput active");
    idle(SettleMs);
    const IdleFigures withCaret = measureIdle(client);
    if (!caret) {
        missed += reportGoal("bench_idle", false,
                             QStringLiteral("the caret blinks in the Hong Kong code box (%1)").arg(platform),
                             QStringLiteral("\"%1\" instead").arg(focus));
    }
    missed += reportIdle("with the caret blinking in the Hong Kong code box", platform, withCaret);

    client.send(QStringLiteral("exit"));
    client.waitForExit(10000);   // the client process object ends it otherwise
    return missed;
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

    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    int missed = runClient(folder.path(), QStringLiteral("offscreen"), offscreen);

    const VirtualDisplay display;
    if (display.display().isEmpty()) {
        missed += reportGoal("bench_idle", false, QStringLiteral("the client idles on a virtual X display"),
                             QStringLiteral("nothing: Xvfb did not start"));
    } else {
        QProcessEnvironment x11 = offscreen;
        x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        x11.insert(QStringLiteral("DISPLAY"), display.display());
        missed += runClient(folder.path(), QStringLiteral("Xvfb"), x11);
    }
    return missed == 0 ? 0 : 1;
}
