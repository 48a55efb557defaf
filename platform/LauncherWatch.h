#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Starts a launcher, a program that hands a file on to another program and ends, and watches
// its start: when it cannot be started, or ends with a failure (a non-zero exit or a crash)
// within LaunchWatchMs of its start, the failure handler runs once. A launcher that ends later
// is no longer judged, and one still running when the application quits is left running.
class LauncherWatch : public QObject
{
    Q_OBJECT
public:
    using Failure = std::function<void()>;

    // How long after its start a failing launcher still counts as failing to open the file.
    static constexpr int LaunchWatchMs = 5000;

    // Starts the program with its arguments (each passed on as one argument, never through a
    // shell), in the working folder when one is given. False when it could not be started; the
    // handler has then run already.
    static bool start(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                      Failure onFailure);

    // The steady clock, in milliseconds, that a launcher's age is read from. Tests put one of
    // their own here to age a launcher without waiting; an empty function puts the system's back.
    using SteadyClock = std::function<qint64()>;
    static void setSteadyClock(SteadyClock clock);

    ~LauncherWatch() override;

private:
    explicit LauncherWatch(Failure onFailure);
    void fail();

    QProcess *m_process = nullptr;
    qint64 m_startedAt = 0;
    Failure m_onFailure;
};
