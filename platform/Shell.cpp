/*
 * Opens files and addresses and starts programs, either through the desktop or through hooks set
 * by setOpener and setStarter. open turns the target into a URL with targetUrl; with no opener set
 * it goes to the Windows shell or to a LauncherWatch running the desktop's opener. launch likewise
 * goes to a LauncherWatch when no starter is set. While a hook is set, it takes every call with a
 * non-empty target, and the failure handler runs here as soon as it returns false. start only
 * tells whether the program was started; it reports no later failure.
 */
#include "Shell.h"

#include "LauncherWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace Shell {
namespace {

// Hands the address to the desktop's associated program, as the desktop's own launcher does.
bool desktopOpen(const QUrl &url, std::function<void()> onFailure)
{
#if defined(Q_OS_WIN)
    const QString target = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    const auto result = reinterpret_cast<quintptr>(ShellExecuteW(
        nullptr, L"open", reinterpret_cast<const wchar_t *>(target.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success and an error code of 32 or less otherwise.
    const bool opened = result > 32;
    if (!opened && onFailure)
        onFailure();
    return opened;
#else
    // The opener is a launcher: it hands the address on and ends, with a failure when no
    // program takes it.
#if defined(Q_OS_MACOS)
    const QString opener = QStringLiteral("open");
#else
    const QString opener = QStringLiteral("xdg-open");
#endif
    // FullyEncoded keeps the address a single ASCII argument.
    return LauncherWatch::start(opener, {url.toString(QUrl::FullyEncoded)}, {}, std::move(onFailure));
#endif
}

bool processStart(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}

// Empty while the desktop's own opener serves.
Opener &opener()
{
    static Opener current;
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
    // A path that is absolute or names something that exists is taken as a local file before any
    // URL parsing, so it is never read as an address with a scheme.
    if (QDir::isAbsolutePath(target) || QFileInfo::exists(target))
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    const QUrl url(target);
    // Only a text with a scheme stays an address; anything else becomes a file path relative to
    // the current folder.
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool open(const QString &target)
{
    return open(target, {});
}

bool open(const QString &target, std::function<void()> onFailure)
{
    // An empty target never reaches the desktop: it falls through to false and the handler.
    if (!target.isEmpty() && !opener())
        return desktopOpen(targetUrl(target), std::move(onFailure));
    const bool opened = !target.isEmpty() && opener()(targetUrl(target));
    if (!opened && onFailure)
        onFailure();
    return opened;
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
    // Without a starter the watch can still report a failing exit after the call returns; with
    // one, failure is known only from its result.
    if (!program.isEmpty() && !starter())
        return LauncherWatch::start(program, arguments, workingDirectory, std::move(onFailure));
    const bool started = !program.isEmpty() && starter()(program, arguments, workingDirectory);
    if (!started && onFailure)
        onFailure();
    return started;
}

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

void setStarter(Starter replacement)
{
    starter() = std::move(replacement);
}

} // namespace Shell
