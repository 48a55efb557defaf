/*
 * Lets a benchmark measure in a fresh copy of its own program. The parent starts itself again with
 * a marker argument and waits in an event loop. The child recognizes the marker, does its work and
 * prints its numbers on one line of standard output. The parent accepts the answer only from a
 * normal, successful exit that printed exactly the expected count of whole numbers. The marker
 * must be the first argument, ahead of the benchmark's own arguments.
 */
#include "ChildFields.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// The first argument of a measured child, ahead of those of its benchmark.
constexpr char ChildFlag[] = "--measured-child";

} // namespace

std::optional<QStringList> measuredChildArguments(int argc, char *argv[])
{
    // Only argv[1] is checked, so the marker in any other position leaves this process a parent.
    if (argc < 2 || std::strcmp(argv[1], ChildFlag) != 0)
        return std::nullopt;
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int printChildNumbers(std::initializer_list<qint64> numbers)
{
    const char *separator = "";
    for (const qint64 number : numbers) {
        // The separator starts empty, so the numbers are joined by single blanks with none in
        // front, which is what the parent splits on.
        std::printf("%s%lld", separator, static_cast<long long>(number));
        separator = " ";
    }
    std::printf("\n");
    // Flushes at once, so the parent gets the whole line however the child then ends.
    std::fflush(stdout);
    return 0;
}

std::optional<QList<qint64>> runSelfForNumbers(const QStringList &arguments, qsizetype count, int timeoutMs)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(QStringList{QLatin1String(ChildFlag)} + arguments);
    // Only standard error is forwarded; standard output stays captured for the numbers.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // An event loop rather than waitForFinished, so that a server of this process (the hostile
    // server of a memory benchmark) goes on answering the child.
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The timer also quits the loop, so whichever comes first (exit, error or timeout) ends the
    // wait.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    child.start();
    loop.exec();
    // Still running after the loop means the wait ended on the timer or an error; the child is
    // killed and waited for before nothing is returned.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    // trimmed drops the final newline, then the line is split on single blanks; a count other than
    // expected means a malformed answer.
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != count)
        return std::nullopt;
    QList<qint64> numbers;
    for (const QByteArray &field : fields) {
        bool whole = false;
        // toLongLong sets whole to false for any field that is not a number, so one bad field
        // rejects the whole answer.
        numbers.append(field.toLongLong(&whole));
        if (!whole)
            return std::nullopt;
    }
    return numbers;
}
