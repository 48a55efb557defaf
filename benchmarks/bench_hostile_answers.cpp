// The main thread's longest stall and the memory one hostile answer adds, for every case of the
// hostile-answer table (tests/support/hostile). Each case runs in a child process of its own:
// the real client window, logged in against the demo service (run here, in the parent), idles,
// then the demo answers the case's operation with the hostile text once and the child does what
// the user does that sends it. The stall is the largest gap between the ticks of a 10 ms timer
// on the main thread while the request and its handling run; the peak is VmHWM added over the
// child's own idle figure. Each case prints PASS or FAIL against its bounds. The demo's market and
// the child's clock stand at the window suite's moment, so that the cases see the same data.

#include "mainwindow/LoggedInWindow.h"
#include "mainwindow/MainUnit.h"
#include "platform/Clock.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/BenchGoal.h"
#include "support/PeakMemory.h"
#include "support/DemoService.h"
#include "support/LoginDriver.h"
#include "support/ModalAnswerer.h"
#include "support/TempProgramFolder.h"
#include "support/hostile/HostileCases.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace {

constexpr int TickMs = 10;

// The largest gap between the ticks of a timer on the main thread while it lives.
class StallWatch
{
public:
    StallWatch()
    {
        m_since.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.restart());
            ++m_ticks;
        });
        m_timer.start(TickMs);
    }
    qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }
    // Lets the event loop run until the timer has ticked this many more times: what the
    // answer left queued (layout, painting) has been handled then.
    void settle(int ticks)
    {
        const int until = m_ticks + ticks;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_ticks >= until)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    int m_ticks = 0;
};

// The child: logs in, says "ready", waits for "go" on its input, runs the case and prints
// "result STALL_MS PEAK_ADDED_BYTES WHAT_IS_WRONG".
int runCase(const QString &serviceHost, const QDateTime &now, const HostileCase &which)
{
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    Clock::setFixed(now);
    const TempProgramFolder folder(serviceHost);
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    QDir().mkpath(folder.file(QStringLiteral("Data/kdata")));
    auto form = std::make_unique<TMainForm>();
    {
        LoginDriver driver(LoginDriver::demoUser(), LoginDriver::demoPassword());
        form->resize(1200, 800);
        form->show();
        if (!LoggedIn || !QTest::qWaitForWindowExposed(form.get()))
            return 2;
    }
    StallWatch idle;
    idle.settle(20);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    const qint64 before = peakResidentBytes();
    ModalAnswerer boxes(which.boxAnswers);
    HostileSeen seen;
    StallWatch watch;
    which.driver->run(*form, seen);
    watch.settle(5);
    const qint64 stall = watch.longestMs();
    const qint64 added = peakResidentBytes() - before;
    seen.messages = boxes.texts();
    const QString wrong = which.expect(seen);
    std::printf("result %lld %lld %s\n", static_cast<long long>(stall), static_cast<long long>(added),
                qPrintable(wrong.isEmpty() ? QStringLiteral("-") : wrong));
    std::fflush(stdout);
    UserInfo = TUserInfo();   // no exit question
    form.reset();
    return 0;
}

struct Measured
{
    qint64 stallMs = -1;
    qint64 addedBytes = -1;
    QString wrong;
};

bool waitForLine(QProcess &child, const QByteArray &start, QByteArray &line, int timeoutMs)
{
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < timeoutMs) {
        while (child.canReadLine()) {
            line = child.readLine().trimmed();
            if (line.startsWith(start))
                return true;
        }
        if (child.state() == QProcess::NotRunning)
            return false;
        child.waitForReadyRead(1000);
    }
    return false;
}

const QString NowFormat = QStringLiteral("yyyy-MM-dd HH:mm");

Measured measure(DemoService &demo, const QDateTime &now, const HostileCase &which)
{
    Measured result;
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--case"), which.name, demo.baseUrl(), now.toString(NowFormat)});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    QByteArray line;
    if (waitForLine(child, "ready", line, 60000) && demo.setOverride(which.operation, which.answer(), 1)) {
        child.write("go\n");
        if (waitForLine(child, "result", line, 120000)) {
            const QList<QByteArray> fields = line.split(' ');
            result.stallMs = fields.value(1).toLongLong();
            result.addedBytes = fields.value(2).toLongLong();
            result.wrong = QString::fromUtf8(fields.mid(3).join(' '));
        }
    }
    demo.setOverride(which.operation, QString());
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--case") == 0) {
        QApplication app(argc, argv);
        const HostileCase *which = FindHostileCase(QString::fromUtf8(argv[2]));
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(argv[4]), NowFormat);
        return which ? runCase(QString::fromLocal8Bit(argv[3]), now, *which) : 2;
    }
    QCoreApplication app(argc, argv);
    const QDateTime now = LoggedInWindow::tradingAfternoon();
    DemoService demo({QStringLiteral("--now"), now.toString(NowFormat)});
    // Some answers are made of the demo's own replies: a program folder that names it.
    const TempProgramFolder folder(demo.baseUrl());
    if (!demo.isRunning())
        return reportGoal("bench_hostile_answers", false, QStringLiteral("a running demo service"), QStringLiteral("none"));
    bool ok = true;
    int missed = 0;
    for (const HostileCase &which : HostileCases()) {
        const Measured m = measure(demo, now, which);
        const bool ran = m.stallMs >= 0;
        const bool met = ran && m.stallMs <= which.maxStallMs && m.addedBytes <= which.maxPeakBytes && m.wrong == "-";
        ok = ok && met;
        missed += met ? 0 : 1;
        if (!ran) {
            std::printf("FAIL %s: the client did not finish the case\n", qPrintable(which.name));
            continue;
        }
        std::printf("%s %s: stall %lld ms (bound %lld), peak +%.1f MB (bound %lld MB)%s\n", met ? "PASS" : "FAIL",
                    qPrintable(which.name), static_cast<long long>(m.stallMs), static_cast<long long>(which.maxStallMs),
                    double(m.addedBytes) / 1e6, static_cast<long long>(which.maxPeakBytes / 1'000'000),
                    m.wrong == "-" ? "" : qPrintable(QStringLiteral(", shown wrong: ") + m.wrong));
        std::fflush(stdout);
    }
    return reportGoal("bench_hostile_answers", ok,
                      QStringLiteral("every hostile answer within its stall and peak bounds"),
                      QStringLiteral("%1 of %2 cases missed").arg(missed).arg(HostileCases().size()));
}
