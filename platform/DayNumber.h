#pragma once

#include <QDate>
#include <QDateTime>

// Dates and times as day numbers: whole days since 30 December 1899 plus the fraction of the
// day, in local time. This is how the quote cache stores them.
namespace DayNumber {

// An invalid date-time gives 0 (30 December 1899, midnight).
double fromDateTime(const QDateTime &dateTime);
double fromDate(const QDate &date);

// A value that is not finite, or lies outside the years 1..9999, gives an invalid QDateTime.
// The time is rounded to the nearest millisecond. Before the epoch the whole part counts the
// days and the fraction the time of day, whatever the sign (-1.25 is 29 December 1899, 06:00).
QDateTime toDateTime(double dayNumber);
// The date part of toDateTime, worked out as a calendar date alone: it needs no time zone.
QDate toDate(double dayNumber);

} // namespace DayNumber
