#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Records what the client opens and starts through Shell, for as long as it lives, in place of
// opening or starting anything: the record is there the moment the call returns. Each call
// answers as the outcome says: succeeded, or failed as a desktop without the program would.
class ShellRecorder
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    enum Outcome { Succeeds, Fails };

    explicit ShellRecorder(Outcome outcome = Succeeds);
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    const QList<QUrl> &opened() const { return m_opened; }
    const QList<Start> &started() const { return m_started; }

private:
    QList<QUrl> m_opened;
    QList<Start> m_started;
};
