#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Runs this program again with the arguments (a benchmark's measured child, whose errors go to
// this program's error output) to its end, and returns the blank-separated fields of what it
// printed; empty when it could not start, ran past timeoutMs (it is then killed), crashed or
// exited with a failure.
QList<QByteArray> runSelfForFields(const QStringList &arguments, int timeoutMs);
