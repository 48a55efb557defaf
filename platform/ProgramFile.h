#pragma once

#include <QString>

class QFile;

// The files of the program folder are outside input: a copy, a restore, another user or another
// program can leave a directory, a named pipe or a device where a file belongs, or a file this
// user may not touch. Only a regular file is ever opened, never by a call that can block (a
// named pipe blocks a plain open for good), and anything else is left as it is.
namespace ProgramFile {

enum class Kind {
    Missing,   // nothing there (a link to nothing included)
    Regular,   // a regular file, or a link to one
    InTheWay,  // something that is no regular file: a directory, a named pipe, a device, a socket
};

Kind kindOf(const QString &path);

// A regular file that this user may read and write: one the client can read and replace.
bool isUsable(const QString &path);

// Opens a regular file for reading. False, the file closed, when nothing is there, when it is no
// regular file, or when it cannot be opened.
bool openForReading(QFile &file, const QString &path);
// Opens a file for writing from its start, created when missing and emptied once opened. False,
// nothing changed, when something in the way is there or it cannot be opened.
bool openForWriting(QFile &file, const QString &path);

} // namespace ProgramFile
