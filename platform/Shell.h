#pragma once

#include <QString>
#include <QStringList>

// Starting other programs and opening documents, never through a shell.
namespace Shell {

// Opens a web address or a document with the desktop's associated program; false on failure.
bool open(const QString &target);
// Starts a program detached with its arguments; false when it cannot be started.
bool start(const QString &program, const QStringList &arguments = {});

} // namespace Shell
