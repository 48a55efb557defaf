#include "LoginLog.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/ProgramFile.h"

#include <QFile>
#include <QTime>

TLoginLog::TLoginLog(QString file)
    : m_file(std::move(file))
{
}

void TLoginLog::Start(const QString &file)
{
    m_file = file;
    m_lines.clear();
}

QString TLoginLog::Stamp(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:mm"));
}

void TLoginLog::Add(const QString &message)
{
    m_lines.append(Stamp(Clock::now().time()) + message);
    QByteArray content;
    for (const QString &line : std::as_const(m_lines))
        content += Gbk::encode(line) + "\r\n";
    QFile out;
    if (!ProgramFile::openForWriting(out, m_file)) {
        // Something in the log's place that is no file (a directory, a named pipe) is left
        // alone: the log is then not written, as if there were no place for it.
        if (ProgramFile::kindOf(m_file) == ProgramFile::Kind::InTheWay)
            return;
        throw Error(QStringLiteral("Cannot write %1").arg(m_file));
    }
    if (out.write(content) != content.size())
        throw Error(QStringLiteral("Cannot write %1").arg(m_file));
}
