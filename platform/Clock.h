#pragma once

#include <QDate>
#include <QDateTime>

// The client's "now": the code table's age, history dates and market hours are all read from
// here. Tests fix it to a moment of their choice; otherwise it is the system's local time.
namespace Clock {

QDateTime now();
QDate today();

// Fixes now() at the moment (it stands still until reset()); an invalid moment resets.
void setFixed(const QDateTime &moment);
void reset();

} // namespace Clock
