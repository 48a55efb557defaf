/*
 * Starts Xvfb as a child process, reads the display number it reports, and keeps ":N" for
 * environment() to hand on. The destructor asks Xvfb to terminate and kills it if it has not
 * finished within 5 seconds.
 */
#include "VirtualDisplay.h"

#include <QDeadlineTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay()
{
    const pid_t starter = getpid();
    m_process.setChildProcessModifier([starter] {
        // The child asks for SIGTERM when its parent dies. Comparing getppid afterwards covers a
        // parent that died before prctl took effect: the child then exits at once.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != starter)
            _exit(1);
    });
    // Xvfb picks a free display number itself and, once it accepts clients, writes the number
    // to standard output: no race with other displays starting at the same time.
    m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")});
    if (!m_process.waitForStarted())
        return;
    const QDeadlineTimer deadline(20000);
    QByteArray output;
    while (!output.contains('\n') && m_process.state() == QProcess::Running && !deadline.hasExpired()) {
        // Each wait lasts only the deadline's remaining time, at least 1 ms, so the 20-second
        // bound holds over partial reads.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += m_process.readAllStandardOutput();
    }
    bool ok = false;
    // Output "99\n" gives ":99"; if Xvfb exits or the deadline passes without a number, m_display
    // stays empty.
    const int number = output.trimmed().toInt(&ok);
    if (ok && m_process.state() == QProcess::Running)
        m_display = QStringLiteral(":%1").arg(number);
}

VirtualDisplay::~VirtualDisplay()
{
    // A process that never started, or has already ended, needs no termination.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.insert(QStringLiteral("DISPLAY"), m_display);
    return base;
}
