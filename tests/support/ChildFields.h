#pragma once

#include <QList>
#include <QStringList>

#include <initializer_list>
#include <optional>

// A benchmark that measures in a child process of its own runs this program again: the parent
// through runSelfForNumbers, the child knowing itself by measuredChildArguments and answering
// through printChildNumbers.

// The arguments this program was given when runSelfForNumbers started it; nothing when it was
// started otherwise (it is then the measuring parent).
std::optional<QStringList> measuredChildArguments(int argc, char *argv[]);

// The child's answer: the numbers on one line of its output. Returns 0, its exit code.
int printChildNumbers(std::initializer_list<qint64> numbers);

// Runs this program again as a measured child with the arguments (its errors go to this
// program's error output) to its end, and returns the numbers it printed; nothing when it could
// not start, ran past timeoutMs (it is then killed), crashed, exited with a failure, or printed
// other than `count` whole numbers.
std::optional<QList<qint64>> runSelfForNumbers(const QStringList &arguments, qsizetype count, int timeoutMs);
