#pragma once

#include <QProcess>
#include <QString>

// Runs the client as a child process under a script (tests/client/scripted_client): its own
// start, logged in with the demo account, in the given program folder, driven by commands
// (see the program's head); its error output goes to ours. Ends the child when destroyed, should it still run.
class ClientProcess
{
public:
    // The child gets the environment given, or ours when none is.
    explicit ClientProcess(const QString &programFolder,
                           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    ~ClientProcess();
    ClientProcess(const ClientProcess &) = delete;
    ClientProcess &operator=(const ClientProcess &) = delete;

    // Waits for the child to print the line; false when it does not within the time, or ends.
    bool waitForLine(const QString &line, int timeoutMs);
    // Waits for a line that starts with the prefix and returns it; empty when none comes.
    QString waitForLineStartingWith(const QString &prefix, int timeoutMs);
    // Sends one command, and when waited for, waits for its "done" line.
    void send(const QString &command);
    bool run(const QString &command, int timeoutMs);

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the child to end by itself.
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }

    static QString executable();

private:
    QProcess m_process;
};
