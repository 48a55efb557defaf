// The research reports: list with conditions and paging, access, content, summary and the
// report files.

#include "DemoAccounts.h"
#include "DemoRegistry.h"
#include "DemoSettings.h"
#include "ReportCondition.h"
#include "ReportFiles.h"
#include "ReportSample.h"

#include <QDateTime>

namespace {

constexpr int DefaultPageSize = 40;
constexpr int MaxPageSize = 500;
// Path prefix shared by the file URLs that content hands out and the page that serves them.
const QString FilePath = QStringLiteral("/member/report/file/");

// Answers are lines joined by carriage returns; a failure is FAIL followed by its message.
QString failure(const QString &message)
{
    return QStringLiteral("FAIL\r") + message;
}

QString reportDate(const DemoReport &report)
{
    return QDateTime::fromSecsSinceEpoch(report.pubdate).toString(QStringLiteral("yyyy-MM-dd"));
}

// One record line: id|title|type|date|writer|code|rating|guessindex. An empty writer leaves
// an empty field, as the service does; a report about no single stock shows "-" as its code.
QString recordLine(const DemoReport &report)
{
    const QStringList fields{
        QString::number(report.id),
        report.title,
        report.type,
        reportDate(report),
        report.writer,
        report.pjstockcode.isEmpty() ? QStringLiteral("-") : report.pjstockcode,
        report.pjtype,
        QString::number(report.guessindex),
    };
    return fields.join(u'|');
}

// Reads an integer and clamps it to [low, high]; text that is not an integer gives fallback, which
// is not clamped. With the page-size bounds, 0 gives 1, 9999 gives 500 and an empty text gives 40.
int boundedNumber(const QString &text, int fallback, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? qBound(low, value, high) : fallback;
}

// Parameters by position: 0 user, 1 password, 3 page, 4 page size, 5 condition; a missing one
// reads as empty. The answer is OK, a count line, the page number and the page count, followed by
// one record line per report on that page.
SoapAnswer contentList(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
    const ReportCondition condition = ReportCondition::parse(params.value(5));
    if (!condition.isValid())
        return SoapAnswer::ok(failure(QStringLiteral("查询条件有误：") + condition.error()));

    const int pageSize = boundedNumber(params.value(4), DefaultPageSize, 1, MaxPageSize);
    const int page = boundedNumber(params.value(3), 1, 1, 1000000);
    QList<const DemoReport *> found;
    // Matches keep the sample's order, newest first, and are held as pointers into the sample.
    for (const DemoReport &report : ReportSample::instance().reports()) {
        if (condition.matches(report))
            found.append(&report);
    }
    const qsizetype total = found.size();
    // Rounds up: 85 matches at 40 per page make 3 pages, and no match makes 0.
    const qsizetype pageCount = (total + pageSize - 1) / pageSize;
    QStringList lines{QStringLiteral("OK"), QStringLiteral("共%1条报告").arg(total), QString::number(page),
                      QString::number(pageCount)};
    // Computed in qsizetype; a page past the last one yields only the four header lines.
    const qsizetype first = static_cast<qsizetype>(page - 1) * pageSize;
    for (qsizetype i = first; i < total && i < first + pageSize; ++i)
        lines.append(recordLine(*found.at(i)));
    return SoapAnswer::ok(lines.join(u'\r'));
}

// A non-numeric id gives nullptr, the same as an unknown one.
const DemoReport *reportOf(const QString &id)
{
    bool ok = false;
    const int number = id.trimmed().toInt(&ok);
    return ok ? ReportSample::instance().find(number) : nullptr;
}

SoapAnswer access(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
    const DemoReport *report = reportOf(params.value(2));
    if (!report)
        return SoapAnswer::ok(failure(QStringLiteral("没有找到该报告")));
    // Some ids ask the client to confirm a charge instead of granting access at once.
    if (ReportSample::asksBeforeAccess(report->id))
        return SoapAnswer::ok(QStringLiteral("QUERY\r阅读此报告需要扣除1个金币，是否继续？"));
    return SoapAnswer::ok(QStringLiteral("OK\r允许阅读"));
}

SoapAnswer content(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
    const DemoReport *report = reportOf(params.value(2));
    if (!report)
        return SoapAnswer::ok(failure(QStringLiteral("没有找到该报告")));
    const QString writer = report->writer.isEmpty() ? QStringLiteral("未注明") : report->writer;
    // Refused and Text answer here. File and MissingFile both fall through to the FILE answer, so
    // a MissingFile report gets a URL that reportFile answers with not found.
    switch (ReportSample::contentKind(report->id)) {
    case ReportSample::ContentKind::Refused:
        return SoapAnswer::ok(failure(QStringLiteral("该报告暂不提供下载")));
    case ReportSample::ContentKind::Text:
        return SoapAnswer::ok(QStringList{QStringLiteral("OK"), QStringLiteral("TEXT"), report->title,
                                          reportDate(*report), writer, QStringLiteral("本报告仅提供文字内容")}
                                  .join(u'\r'));
    default:
        break;
    }
    // The URL ends in id.type, which reportFile parses back; the size is measured by generating
    // the whole file.
    const QString url = DemoSettings::instance().baseUrl + FilePath + QString::number(report->id) + u'.' + report->type;
    return SoapAnswer::ok(QStringList{QStringLiteral("OK"), QStringLiteral("FILE"), report->title, report->type,
                                      QString::number(demoReportFile(*report).size()), reportDate(*report), url}
                              .join(u'\r'));
}

SoapAnswer descript(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
    const DemoReport *report = reportOf(params.value(2));
    // An unknown report still answers with plain text, without FAIL.
    return SoapAnswer::ok(report ? ReportSample::summary(*report) : QStringLiteral("没有该报告的概要"));
}

PageAnswer reportFile(const PageRequest &request)
{
    // The name after the prefix must be id.type with the report's exact type, e.g. 100001.pdf. A
    // missing or leading dot, an unknown id, a wrong extension or a content kind other than File
    // gives not found.
    const QString name = request.path.mid(FilePath.size());
    const qsizetype dot = name.indexOf(u'.');
    const DemoReport *report = dot > 0 ? reportOf(name.left(dot)) : nullptr;
    if (!report || name.mid(dot + 1) != report->type
        || ReportSample::contentKind(report->id) != ReportSample::ContentKind::File)
        return PageAnswer::notFound();
    PageAnswer answer;
    answer.contentType = report->type == QLatin1String("pdf") ? QByteArray("application/pdf")
                                                              : QByteArray("application/msword");
    answer.body = demoReportFile(*report);
    return answer;
}

// Tests ask for larger samples (many pages) through this page.
PageAnswer sampleSize(const PageRequest &request)
{
    // count regenerates the whole sample: numbers are clamped to 1..100000, and a non-numeric
    // value resets it to 2400. Without the parameter the page only reports the current count.
    if (request.query.hasQueryItem(QStringLiteral("count")))
        ReportSample::instance().setCount(
            boundedNumber(request.query.queryItemValue(QStringLiteral("count")), 2400, 1, 100000));
    PageAnswer answer;
    answer.contentType = "text/plain";
    answer.body = "count=" + QByteArray::number(ReportSample::instance().count()) + '\n';
    return answer;
}

// Returns the parameters last recorded for the operation named by op, one per line; an operation
// not yet called gives an empty body.
PageAnswer lastRequest(const PageRequest &request)
{
    const QString operation = request.query.queryItemValue(QStringLiteral("op"), QUrl::FullyDecoded);
    PageAnswer answer;
    answer.contentType = "text/plain; charset=utf-8";
    answer.body = ReportSample::lastRequests().value(operation).join(u'\n').toUtf8();
    return answer;
}

// Keeps the parameters of each request for the tests' checks.
SoapHandler recorded(const QString &operation, SoapAnswer (*handler)(const QStringList &))
{
    // Recording happens before the handler runs, so failed requests are kept too; each call
    // replaces the previous record for that operation.
    return [operation, handler](const QStringList &params) {
        ReportSample::lastRequests().insert(operation, params);
        return handler(params);
    };
}

const DemoRegistration registration([](DemoRegistry &registry) {
    // Both list operations share one handler but are recorded under their own names.
    registry.addOperation(QStringLiteral("getcontentlist2"), recorded(QStringLiteral("getcontentlist2"), contentList));
    registry.addOperation(QStringLiteral("getcontentlist"), recorded(QStringLiteral("getcontentlist"), contentList));
    registry.addOperation(QStringLiteral("getaccess"), recorded(QStringLiteral("getaccess"), access));
    registry.addOperation(QStringLiteral("getcontent"), recorded(QStringLiteral("getcontent"), content));
    registry.addOperation(QStringLiteral("getdescript"), recorded(QStringLiteral("getdescript"), descript));
    registry.addPage(QStringLiteral("/demo/lastrequest"), lastRequest);
    registry.addPage(FilePath, reportFile);
    registry.addPage(QStringLiteral("/demo/reports"), sampleSize);
});

} // namespace
