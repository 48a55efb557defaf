#pragma once

#include "ReportSample.h"

#include <QByteArray>

// The report files the demo serves: a small one-page PDF, and for "doc" reports a document in
// Rich Text Format, which word processors open under the ".doc" name as well.
QByteArray demoReportFile(const DemoReport &report);
