#pragma once

#include <QDateTime>

// The demo's clock: real local time, or a moment fixed at start (--now) so that tests and
// screenshots see the same market every run. A fixed clock does not move.
class DemoClock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Fixes the clock; an invalid moment sets it back to real time.
    static void fix(const QDateTime &moment);
    // "YYYY-MM-DD hh:mm" (seconds may follow) or "YYYY-MM-DDThh:mm"; an invalid moment when
    // the text is not one.
    static QDateTime parse(const QString &text);

private:
    static QDateTime &fixed();
};
