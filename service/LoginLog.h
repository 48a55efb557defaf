#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

// The progress lines of one press of the login button. Every added line is stamped with the
// time and the whole list is then written to the file, replacing it, so the file always holds
// the lines of the latest press so far (code page 936, each line ending with CR LF).
class TLoginLog
{
public:
    explicit TLoginLog(QString file = {});

    // Starts a new, empty list for the next press (the file is left until the first line).
    void Start(const QString &file);
    // Adds the stamped message and rewrites the file; throws Error when it cannot be written.
    // Something in the file's place that is no regular file is left alone and not written.
    void Add(const QString &message);

    QStringList Lines() const { return m_lines; }

    // "hh:mm:" followed by the minute once more: the stamp the log has always carried.
    static QString Stamp(const QTime &time);

private:
    QString m_file;
    QStringList m_lines;
};
