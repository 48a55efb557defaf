#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The process-wide short date format ("yyyy-MM-dd", set at every start) through which the
// client's date-to-text and text-to-date conversions go, as the system's format did.
namespace ShortDate {

void setFormat(const QString &format);   // Qt date format, e.g. "yyyy-MM-dd"
QString format();

QString dateToStr(const QDate &date);
// Parse a date, or a date followed by a time ("hh:mm" or "hh:mm:ss"); throws Error when the
// text is no such date.
QDate strToDate(const QString &text);
QDateTime strToDateTime(const QString &text);

} // namespace ShortDate
