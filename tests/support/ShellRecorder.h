#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Records what the client opens and starts through Shell, for as long as it lives, in place of
// opening or starting anything: the record is there the moment the call returns.
class ShellRecorder
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    const QList<QUrl> &opened() const { return m_opened; }
    const QList<Start> &started() const { return m_started; }

private:
    QList<QUrl> m_opened;
    QList<Start> m_started;
};
