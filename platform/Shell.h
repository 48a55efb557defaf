#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Starting other programs and opening documents, never through a shell.
namespace Shell {

// Opens a web address or a document with the desktop's associated program; false on failure.
bool open(const QString &target);
// The same, telling a failure: when the opener cannot be started, or (where it is a launcher
// such as xdg-open) ends with a failure soon after its start (LauncherWatch), onFailure runs
// once, then or later from the event loop.
bool open(const QString &target, std::function<void()> onFailure);
// Starts a program detached with its arguments, in the working folder when one is given; false
// when it cannot be started.
bool start(const QString &program, const QStringList &arguments = {}, const QString &workingDirectory = {});

// Starts a launcher (a program that hands a file on to another and ends) like start(), and
// watches it: when it cannot be started, or ends with a failure soon after its start
// (LauncherWatch), onFailure runs once, then or later from the event loop. False when it could
// not be started.
bool launch(const QString &program, const QStringList &arguments, const QString &workingDirectory,
            std::function<void()> onFailure);

// The address that open() hands to the desktop: a web address keeps its scheme, anything else
// (an absolute or relative path) is a local file.
QUrl targetUrl(const QString &target);

// What open(), start() and launch() do in the end. Tests put recorders here so that nothing is
// really opened or started (open() and launch() then run onFailure when the recorder answers
// false); an empty function puts the desktop's own back.
using Opener = std::function<bool(const QUrl &url)>;
using Starter =
    std::function<bool(const QString &program, const QStringList &arguments, const QString &workingDirectory)>;
void setOpener(Opener opener);
void setStarter(Starter starter);

} // namespace Shell
