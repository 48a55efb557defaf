/*
 * Keeps one process-wide date format behind a mutex and converts dates to and from text with it.
 * Parsing trims the text and splits it at its first blank: the part before must be a date, tried
 * in the format as set and then in a looser form; the part after, when there is one, must be a
 * time with or without seconds. A date alone gets midnight, and any part that does not read throws
 * Error naming the whole text.
 */
#include "ShortDate.h"

#include "Error.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTime>

namespace ShortDate {
namespace {

QMutex formatLock;
QString currentFormat = QStringLiteral("yyyy-MM-dd");

// Like the system's conversion, parsing takes one-digit months, days and hours as well.
QString lenient(QString format)
{
    // Turns "yyyy-MM-dd" into "yyyy-M-d", whose M and d read one or two digits, so a month or day
    // written without its leading zero still parses.
    format.replace(QStringLiteral("MM"), QStringLiteral("M"));
    format.replace(QStringLiteral("dd"), QStringLiteral("d"));
    return format;
}

QDate parseDate(const QString &text)
{
    const QString strict = format();
    QDate date = QDate::fromString(text, strict);
    if (!date.isValid())
        date = QDate::fromString(text, lenient(strict));
    return date;
}

QTime parseTime(const QString &text)
{
    // Seconds are tried first; with "h" both "9:05" and "09:05:30" read, and "9:05" falls through
    // to the second format.
    static const QString formats[] = {QStringLiteral("h:mm:ss"), QStringLiteral("h:mm")};
    for (const QString &timeFormat : formats) {
        const QTime time = QTime::fromString(text, timeFormat);
        if (time.isValid())
            return time;
    }
    return {};
}

[[noreturn]] void notADate(const QString &text)
{
    throw Error(QStringLiteral("'%1' is not a valid date").arg(text));
}

} // namespace

void setFormat(const QString &newFormat)
{
    // The lock stops setFormat and format from overlapping across threads; format hands back its
    // own copy.
    const QMutexLocker locker(&formatLock);
    currentFormat = newFormat;
}

QString format()
{
    const QMutexLocker locker(&formatLock);
    return currentFormat;
}

QString dateToStr(const QDate &date)
{
    return date.toString(format());
}

QDateTime strToDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Only the first blank splits, and the time part is trimmed again, so extra blanks between
    // date and time still read.
    const qsizetype blank = trimmed.indexOf(u' ');
    const QDate date = parseDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date.isValid())
        notADate(text);
    if (blank < 0)
        return QDateTime(date, QTime(0, 0));
    const QTime time = parseTime(trimmed.mid(blank + 1).trimmed());
    if (!time.isValid())
        notADate(text);
    return QDateTime(date, time);
}

QDate strToDate(const QString &text)
{
    return strToDateTime(text).date();
}

} // namespace ShortDate
