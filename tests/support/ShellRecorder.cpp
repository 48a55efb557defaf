/*
 * Installs opener and starter callbacks in Shell that append each call to the lists and return the
 * chosen outcome; the destructor installs empty callbacks.
 */
#include "ShellRecorder.h"

#include "platform/Shell.h"

ShellRecorder::ShellRecorder(Outcome outcome)
{
    const bool succeeds = outcome == Succeeds;
    // The callbacks capture this, so the recorder must outlive any call made while they are
    // installed.
    Shell::setOpener([this, succeeds](const QUrl &url) {
        m_opened.append(url);
        return succeeds;
    });
    Shell::setStarter([this, succeeds](const QString &program, const QStringList &arguments,
                                       const QString &workingDirectory) {
        m_started.append({program, arguments, workingDirectory});
        return succeeds;
    });
}

ShellRecorder::~ShellRecorder()
{
    Shell::setOpener({});
    Shell::setStarter({});
}
