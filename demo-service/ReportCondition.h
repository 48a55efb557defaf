#pragma once

#include "ReportSample.h"

#include <QString>

#include <functional>

// The service's query language for report lists, as the client writes it: the columns title,
// writer, trade, pjstockcode, pjtype, pubdate, guessindex, id and type; quoted literals with
// doubled single quotes; numbers; UNIX_TIMESTAMP('yyyy-mm-dd hh:mm:ss'); the operators like,
// =, <>, !=, >=, <=, >, <; and, or (and binding tighter) and parentheses. A text that
// contains "keyword://" is a keyword search over title, writer, stock code and industry.
class ReportCondition
{
public:
    // The longest condition accepted, in characters; a longer one is refused (the operation
    // answers "FAIL"). The client's longest conditions (a filter of many dates or writers)
    // stay within a few thousand characters; 64 KiB leaves room for ten times that while
    // keeping one request's parse and its evaluation over every report short.
    static constexpr qsizetype MaxConditionLength = 64 * 1024;

    static ReportCondition parse(const QString &text);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    bool matches(const DemoReport &report) const { return m_test && m_test(report); }

private:
    std::function<bool(const DemoReport &)> m_test;
    QString m_error;
};
