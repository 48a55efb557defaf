/*
 * Drives a scripted client child process over its standard input and output. The constructor
 * starts it with the folder argument and blocks until it has started. send writes one command
 * line, and the wait methods read output line by line until a match, the child's end, or the
 * deadline. run sends a command and then waits for the line "done " followed by that command.
 * Every line read while waiting is consumed, so a line passed over by one wait cannot be found by
 * a later one.
 */
#include "ClientProcess.h"

#include <QDeadlineTimer>

ClientProcess::ClientProcess(const QString &programFolder, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(executable(), {QStringLiteral("--folder"), programFolder});
    m_process.waitForStarted();
}

ClientProcess::~ClientProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

QString ClientProcess::executable()
{
    return QStringLiteral(SCRIPTED_CLIENT);
}

bool ClientProcess::waitForLine(const QString &line, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (m_process.canReadLine()) {
            if (QString::fromUtf8(m_process.readLine()).trimmed() == line)
                return true;
        }
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // The wait is at least 1 ms. A deadline made from a negative time never expires and
        // reports -1 remaining, so here it turns into 1 ms rounds rather than a wait without
        // limit.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

QString ClientProcess::waitForLineStartingWith(const QString &prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

void ClientProcess::send(const QString &command)
{
    m_process.write((command + u'\n').toUtf8());
    m_process.waitForBytesWritten();
}

bool ClientProcess::run(const QString &command, int timeoutMs)
{
    send(command);
    return waitForLine(QStringLiteral("done ") + command, timeoutMs);
}

bool ClientProcess::waitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}
