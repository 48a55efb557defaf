#pragma once

#include <QList>
#include <QString>

#include <functional>

// A named pipe made where a file of the program folder belongs, for checks that the client never
// opens one (a plain open waits for the pipe's other end for good).
class NamedPipe
{
public:
    explicit NamedPipe(const QString &path);

    QString path() const { return m_path; }
    // True while a named pipe is there (made, and neither replaced nor removed).
    bool isPipe() const;
    // Opens the pipe's other end once and closes it, so that an open waiting on it returns.
    void release() const;

private:
    QString m_path;
};

// Runs the step while a watchdog waits: should the step not have returned within the time, the
// watchdog releases the pipes (again and again, until it returns), so that a step blocked on one
// ends and the check fails instead of hanging. True when the step returned in time by itself.
bool returnsWithoutBlocking(const std::function<void()> &step, const QList<NamedPipe> &pipes, int timeoutMs);
