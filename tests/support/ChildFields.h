#pragma once

#include <QByteArray>
#include <QList>

class QProcess;

// Runs a prepared child process (a benchmark's measured client) to its end and returns the
// blank-separated fields of what it printed; empty when it could not start, ran past timeoutMs
// (it is then killed), crashed or exited with a failure.
QList<QByteArray> runChildForFields(QProcess &child, int timeoutMs);
