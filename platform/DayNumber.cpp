#include "platform/DayNumber.h"

#include <cmath>

namespace {

const QDate Epoch(1899, 12, 30);
constexpr qint64 MsPerDay = 86400000;

// The calendar date and the time of day (in milliseconds, rounded) of a day number; false when
// the number is not finite or its date lies outside the years 1..9999.
bool splitDayNumber(double dayNumber, QDate &date, qint64 &ms)
{
    // Years 1..9999 lie well within +-3e6 days of the epoch.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6)
        return false;
    double whole = std::trunc(dayNumber);
    ms = std::llround(std::fabs(dayNumber - whole) * MsPerDay);
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        whole += dayNumber >= 0 ? 1 : -1;
    }
    date = Epoch.addDays(static_cast<qint64>(whole));
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

} // namespace

namespace DayNumber {

double fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    const double days = static_cast<double>(Epoch.daysTo(local.date()));
    const double fraction = static_cast<double>(local.time().msecsSinceStartOfDay()) / MsPerDay;
    // Before the epoch the fraction still counts forward within the day.
    return days >= 0 ? days + fraction : days - fraction;
}

double fromDate(const QDate &date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(Epoch.daysTo(date));
}

QDateTime toDateTime(double dayNumber)
{
    QDate date;
    qint64 ms = 0;
    if (!splitDayNumber(dayNumber, date, ms))
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::LocalTime);
}

QDate toDate(double dayNumber)
{
    // The date is the calendar day the number counts to; no time zone is involved, so this
    // never consults the system's zone rules.
    QDate date;
    qint64 ms = 0;
    return splitDayNumber(dayNumber, date, ms) ? date : QDate();
}

} // namespace DayNumber
