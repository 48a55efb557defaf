#include "LauncherWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <utility>

namespace {

// A process that can be let go: destroyed while it runs, it is left running instead of killed.
class LauncherProcess : public QProcess
{
public:
    using QProcess::QProcess;
    void letGo() { setProcessState(QProcess::NotRunning); }
};

qint64 systemSteadyMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

LauncherWatch::SteadyClock &steadyClock()
{
    static LauncherWatch::SteadyClock clock = systemSteadyMs;
    return clock;
}

} // namespace

LauncherWatch::LauncherWatch(Failure onFailure)
    : QObject(QCoreApplication::instance())
    , m_process(new LauncherProcess(this))
    , m_onFailure(std::move(onFailure))
{
    // Its output goes where ours goes, as a detached start's would; it reads nothing.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        fail();
        deleteLater();
    });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        const bool failed = status == QProcess::CrashExit || exitCode != 0;
        if (failed && steadyClock()() - m_startedAt < LaunchWatchMs)
            fail();
        deleteLater();
    });
}

LauncherWatch::~LauncherWatch()
{
    // The application is quitting while the launcher, or a viewer started directly, still runs:
    // it outlives the client.
    if (m_process->state() != QProcess::NotRunning)
        static_cast<LauncherProcess *>(m_process)->letGo();
}

bool LauncherWatch::start(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                          Failure onFailure)
{
    auto *watch = new LauncherWatch(std::move(onFailure));
    QProcess *process = watch->m_process;
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    watch->m_startedAt = steadyClock()();
    process->start(program, arguments);
    // As quick as a detached start: the wait ends once the program has been executed or refused.
    if (process->waitForStarted())
        return true;
    watch->fail();
    watch->deleteLater();
    return false;
}

void LauncherWatch::setSteadyClock(SteadyClock clock)
{
    steadyClock() = clock ? std::move(clock) : SteadyClock(systemSteadyMs);
}

void LauncherWatch::fail()
{
    if (!m_onFailure)
        return;
    // Once only, and the handler may open a modal box that runs events meanwhile.
    const Failure onFailure = std::exchange(m_onFailure, nullptr);
    onFailure();
}
