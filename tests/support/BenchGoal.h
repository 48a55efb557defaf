#pragma once

#include <QString>

#include <cstdio>

// The verdict line of one benchmark goal, which scripts/bench gathers into its summary:
// "PASS bench_x: goal ..., measured ..." or "FAIL ...". Returns the exit code for it: 0 when
// the goal is met.
inline int reportGoal(const char *bench, bool met, const QString &goal, const QString &measured)
{
    std::printf("%s %s: goal %s, measured %s\n", met ? "PASS" : "FAIL", bench, qPrintable(goal),
                qPrintable(measured));
    std::fflush(stdout);
    return met ? 0 : 1;
}
