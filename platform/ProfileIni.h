#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Reading and writing one value of an INI text file with the rules of the Windows
// profile-string functions, which the client's configuration files were written with:
// - sections and keys are matched without regard to ASCII letter case;
// - a missing file, section or key gives the default, and so does anything in the file's place
//   that is no regular file (read without ever blocking, and never replaced);
// - a value comes back without the blanks at both ends and without one pair of enclosing
//   quotes ('' or ""), and at most 2047 bytes of it;
// - values are bytes (code page 936 text, or the raw scrambled password) stored as they are;
// - a write creates the file, section or key as needed and throws Error when refused.
// Each call that names a file reads (and a write rewrites) it anew; nothing is cached. A reader
// that wants several values of one state of a file reads its lines once and looks them up.
namespace ProfileIni {

// How many writes this process has made, so that a reader that keeps values can tell that
// they may have changed.
quint64 writeCount();

inline constexpr int MaxValueBytes = 2047;

QByteArray readBytes(const QString &file, const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue);
// The file's lines as one read finds them (none when it cannot be read), and a value looked up
// in them with the rules above.
QList<QByteArray> readLines(const QString &file);
QByteArray readBytes(const QList<QByteArray> &lines, const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue);
void writeBytes(const QString &file, const QByteArray &section, const QByteArray &key,
                const QByteArray &value);

// The same with code page 936 text.
QString read(const QString &file, const QString &section, const QString &key, const QString &defaultValue);
void write(const QString &file, const QString &section, const QString &key, const QString &value);
QString read(const QList<QByteArray> &lines, const QString &section, const QString &key,
             const QString &defaultValue);

} // namespace ProfileIni
