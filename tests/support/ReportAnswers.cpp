/*
 * Builds the replies by joining a record's fields with '|' and a reply's lines with '\r', each
 * reply opening with an "OK" line.
 */
#include "ReportAnswers.h"

#include <QStringList>

namespace ReportAnswers {

QString listOfOne(const QString &id, const QString &title, const QString &type)
{
    // The eight fields of the record start with the given id, title and type; the rest are fixed
    // values.
    const QString record = QStringList{id, title, type, QStringLiteral("2024-01-03"), QStringLiteral("测试证券"),
                                       QStringLiteral("600000"), QStringLiteral("买入"), QStringLiteral("0")}
                               .join(u'|');
    // The list reply has a status line, a caption line, two count lines of 1, then the one record.
    return QStringList{QStringLiteral("OK"), QStringLiteral("共1条报告"), QStringLiteral("1"), QStringLiteral("1"), record}
        .join(u'\r');
}

QString accessGranted()
{
    return QStringLiteral("OK\r允许阅读");
}

QString fileReport(const QString &address, const QString &title, const QString &type)
{
    return QStringList{QStringLiteral("OK"), QStringLiteral("FILE"), title, type, QStringLiteral("1024"),
                       QStringLiteral("2024-01-03"), address}
        .join(u'\r');
}

} // namespace ReportAnswers
