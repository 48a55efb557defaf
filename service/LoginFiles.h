#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The login dialog's files in the program folder: the remembered credentials in
// "marvosk.ini", the installed version in "ver.dll" and the age of the code-table files.

struct RememberedLogin
{
    QString userName;
    QString password;
    bool saveUser = false;
    bool savePass = false;
};

// A Boolean of the configuration file: "True" or "False" in any letter case, or a number
// (non-zero is true); any other text is false.
bool IniBool(const QString &text);

// What "marvosk.ini" holds (every value with its default when missing).
RememberedLogin ReadRememberedLogin();
// Writes "username", "saveuser", "password", "savepass" in that order; a value is empty when
// its box is not ticked. A user name or password with a character outside code page 936, and
// a password whose scrambled form would not come back whole from the file, are written empty,
// as if their box were not ticked. Nothing is written when something that is no regular file
// stands in the file's place. Throws Error when a write is refused.
void WriteRememberedLogin(const RememberedLogin &login);

// True when the scrambled bytes survive a trip through a profile-string value unchanged: no
// zero byte, CR or LF, no blank at either end, no pair of enclosing quotes, not too long.
bool CanStoreScrambled(const QByteArray &scrambled);

// The installed version: "ver" of section "ver" in "ver.dll", default "1.0", without blanks
// and control characters at either end.
QString InstalledVersion();
// True when the service's answer announces another version (exact comparison, not trimmed;
// an empty answer means the service could not say).
bool UpdateAnnounced(const QString &answer, const QString &installed);

// True when the code-table file would not load (CodeTableFileLoads: missing, not a regular
// file, damaged or empty) or was last written two whole hours or more away from now, in either
// direction.
bool CodeTableNeedsFetch(const QString &path, const QDateTime &now);
