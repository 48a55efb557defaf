/*
 * The demo and the folder live only for the measurement call and are torn down when it returns.
 */
#include "DemoBench.h"

#include "BenchGoal.h"

int runAgainstDemo(const char *bench, const std::function<int(DemoBench &)> &measure, const QStringList &demoArguments)
{
    DemoBench session(demoArguments);
    if (!session.demo.isRunning())
        return reportGoal(bench, false, QStringLiteral("the demo service runs"), QStringLiteral("it did not start"));
    return measure(session);
}
