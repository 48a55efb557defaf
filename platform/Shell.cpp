#include "Shell.h"

#include "LauncherWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace Shell {
namespace {

// Hands the address to the desktop's associated program, as the desktop's own launcher does.
bool desktopOpen(const QUrl &url)
{
#if defined(Q_OS_WIN)
    const QString target = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    const auto result = reinterpret_cast<quintptr>(ShellExecuteW(
        nullptr, L"open", reinterpret_cast<const wchar_t *>(target.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), {url.toString(QUrl::FullyEncoded)});
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
#endif
}

bool processStart(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}

Opener &opener()
{
    static Opener current = desktopOpen;
    return current;
}

// Empty while the desktop's own start serves.
Starter &starter()
{
    static Starter current;
    return current;
}

} // namespace

QUrl targetUrl(const QString &target)
{
    if (QDir::isAbsolutePath(target) || QFileInfo::exists(target))
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    const QUrl url(target);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool open(const QString &target)
{
    if (target.isEmpty())
        return false;
    return opener()(targetUrl(target));
}

bool start(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    return starter() ? starter()(program, arguments, workingDirectory)
                     : processStart(program, arguments, workingDirectory);
}

bool launch(const QString &program, const QStringList &arguments, const QString &workingDirectory,
            std::function<void()> onFailure)
{
    if (!program.isEmpty() && !starter())
        return LauncherWatch::start(program, arguments, workingDirectory, std::move(onFailure));
    const bool started = !program.isEmpty() && starter()(program, arguments, workingDirectory);
    if (!started && onFailure)
        onFailure();
    return started;
}

void setOpener(Opener replacement)
{
    opener() = replacement ? std::move(replacement) : Opener(desktopOpen);
}

void setStarter(Starter replacement)
{
    starter() = std::move(replacement);
}

} // namespace Shell
