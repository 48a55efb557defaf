#include "ShellRecorder.h"

#include "platform/Shell.h"

ShellRecorder::ShellRecorder()
{
    Shell::setOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    Shell::setStarter([this](const QString &program, const QStringList &arguments, const QString &workingDirectory) {
        m_started.append({program, arguments, workingDirectory});
        return true;
    });
}

ShellRecorder::~ShellRecorder()
{
    Shell::setOpener({});
    Shell::setStarter({});
}
