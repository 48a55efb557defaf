#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Shell {
namespace {

// A web address keeps its scheme; anything else (an absolute or relative path) is a file.
QUrl targetUrl(const QString &target)
{
    if (QDir::isAbsolutePath(target) || QFileInfo::exists(target))
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    const QUrl url(target);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

bool open(const QString &target)
{
    if (target.isEmpty())
        return false;
    return QDesktopServices::openUrl(targetUrl(target));
}

bool start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace Shell
