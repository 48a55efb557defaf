#pragma once

#include <QDateTime>

// The client's "now": the local clock, unless a test has fixed it.
namespace Clock {

QDateTime now();
// From now on now() answers this moment, until reset().
void setFixed(const QDateTime &moment);
void reset();

} // namespace Clock
