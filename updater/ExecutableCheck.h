#pragma once

#include <QByteArray>

// Whether a downloaded file is a program this machine can run: an ELF executable or shared
// object on Linux, a PE image on Windows, built for the same processor and word size as the
// running program. Only the first bytes of the file are looked at.
namespace ExecutableCheck {

// How many leading bytes of a file the check needs at most.
inline constexpr int HeadSize = 4096;

// head: the first bytes of the candidate; reference: the first bytes of a program known to
// run here (normally the running program itself).
bool isExecutableLike(const QByteArray &head, const QByteArray &reference);

// The first HeadSize bytes of the running program (empty when it cannot be read).
QByteArray runningProgramHead();

// isExecutableLike(head, runningProgramHead()).
bool isPlatformExecutable(const QByteArray &head);

} // namespace ExecutableCheck
