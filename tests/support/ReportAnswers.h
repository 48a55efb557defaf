#pragma once

#include <QString>

// Result texts of the report operations in the service's own shapes, with the values a case
// needs, for tests that have the demo answer with them (DemoService::setOverride).
namespace ReportAnswers {

// "getcontentlist2": a list of one report.
QString listOfOne(const QString &id, const QString &title, const QString &type);
// "getaccess": access granted without a question.
QString accessGranted();
// "getcontent": a file report to be downloaded from the address.
QString fileReport(const QString &address, const QString &title, const QString &type);

} // namespace ReportAnswers
