#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The client's small general-purpose routines. Stateless: every configuration access goes to
// the file anew.
class TFun
{
public:
    // The program folder (AppPath, with its trailing "/") followed by the name.
    static QString GetAppFile(const QString &name);

    // One value of an INI file with the profile-string rules (see platform/ProfileIni.h):
    // the default when the file, section or key is missing. WriteIni throws Error when the
    // write is refused.
    static QString ReadIni(const QString &file, const QString &section, const QString &key,
                           const QString &defaultValue);
    static void WriteIni(const QString &file, const QString &section, const QString &key,
                         const QString &value);
    static QByteArray ReadIniBytes(const QString &file, const QString &section, const QString &key,
                                   const QByteArray &defaultValue);
    static void WriteIniBytes(const QString &file, const QString &section, const QString &key,
                              const QByteArray &value);

    // The local last-write time of an existing file.
    static QDateTime GetFileDate(const QString &path);

    // The password scrambler: each byte exclusive-or the key byte at its position (the key
    // repeated); an empty key means the configured default key. Its own inverse.
    static QByteArray EncryptStr(const QByteArray &text, const QByteArray &key);
    static QByteArray DecryptStr(const QByteArray &text, const QByteArray &key);

    static bool IsInteger(const QString &text);
    static bool IsFloat(const QString &text);
};
