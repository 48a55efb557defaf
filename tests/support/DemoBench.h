#pragma once

#include "DemoService.h"
#include "TempProgramFolder.h"

#include <QStringList>

#include <functional>

// What a benchmark against the demo service measures with: the demo, and a temporary program
// folder whose settings name it.
struct DemoBench
{
    explicit DemoBench(const QStringList &demoArguments)
        : demo(demoArguments)
        , folder(demo.baseUrl())
    {
    }

    DemoService demo;
    TempProgramFolder folder;
};

// Starts the demo with the given arguments and a program folder that names it, and runs the
// benchmark's measurement with them; its result is the exit code. A demo that does not start
// is a missed goal: its FAIL line is printed, for scripts/bench to gather, and the exit code is 1.
int runAgainstDemo(const char *bench, const std::function<int(DemoBench &)> &measure,
                   const QStringList &demoArguments = {});
