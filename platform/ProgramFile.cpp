#include "ProgramFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ProgramFile {

#ifdef Q_OS_UNIX

namespace {

// Flags that keep an open from waiting on a pipe's other end or taking a terminal.
constexpr int NeverBlock = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Hands a descriptor of a regular file to the QFile, blocking mode restored; closes it otherwise.
// The type is checked on the descriptor itself, so a file swapped after the first look is not
// taken either.
bool adopt(QFile &file, int fd, const QString &path, QIODevice::OpenMode mode)
{
    struct stat status;
    if (fd < 0)
        return false;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

Kind kindOf(const QString &path)
{
    struct stat status;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::Missing;
    return S_ISREG(status.st_mode) ? Kind::Regular : Kind::InTheWay;
}

bool isUsable(const QString &path)
{
    return kindOf(path) == Kind::Regular && ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

bool openForReading(QFile &file, const QString &path)
{
    if (kindOf(path) != Kind::Regular)
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | NeverBlock);
    return adopt(file, fd, path, QIODevice::ReadOnly);
}

bool openForWriting(QFile &file, const QString &path)
{
    if (kindOf(path) == Kind::InTheWay)
        return false;
    // Emptied only once the descriptor is known to be a regular file's.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | NeverBlock, 0666);
    if (!adopt(file, fd, path, QIODevice::WriteOnly))
        return false;
    if (!file.resize(0)) {
        file.close();
        return false;
    }
    return true;
}

#else

Kind kindOf(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return Kind::Missing;
    return info.isFile() ? Kind::Regular : Kind::InTheWay;
}

bool isUsable(const QString &path)
{
    const QFileInfo info(path);
    return kindOf(path) == Kind::Regular && info.isReadable() && info.isWritable();
}

bool openForReading(QFile &file, const QString &path)
{
    if (kindOf(path) != Kind::Regular)
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}

bool openForWriting(QFile &file, const QString &path)
{
    if (kindOf(path) == Kind::InTheWay)
        return false;
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

#endif

} // namespace ProgramFile
