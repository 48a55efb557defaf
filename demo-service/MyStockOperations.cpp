// The user's own stock list: "getmystockcode" and "addmystockcode".

#include "DemoAccounts.h"
#include "DemoRegistry.h"
#include "ReportSample.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace {

// A failure reply is "FAIL", a carriage return, then the message text.
QString failure(const QString &message)
{
    return QStringLiteral("FAIL\r") + message;
}

// The accounts keep codes with their market prefix ("SH600000").
QString marketCode(const QString &code)
{
    // Any code not starting with '6' is taken as Shenzhen, so "600000" becomes "SH600000" and
    // "000001" becomes "SZ000001"; the length is not checked here.
    return (code.startsWith(u'6') ? QStringLiteral("SH") : QStringLiteral("SZ")) + code;
}

// Add dates live only in memory, keyed "userName|code" with the bare six-digit code; only a
// successful add writes here, and a delete leaves the entry, so a later add overwrites it.
QHash<QString, QDate> &addDates()
{
    static QHash<QString, QDate> dates;
    return dates;
}

QDate addDate(const QString &userName, const QString &code)
{
    // A stock with no recorded add, such as one already in the account's list, reports the day
    // thirty days before today.
    return addDates().value(userName + u'|' + code, QDate::currentDate().addDays(-30));
}

SoapAnswer myStockList(const QStringList &params)
{
    const DemoAccount *account = DemoAccounts::instance().check(params.value(0), params.value(1));
    if (!account)
        return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
    QStringList lines;
    // The stored code loses its two-letter prefix; the name falls back to the code itself for a
    // stock the report sample does not know, and an empty list answers an empty text.
    for (const QString &stored : account->myStocks) {
        const QString code = stored.mid(2);
        const ReportStock *stock = ReportSample::findStock(code);
        lines.append(QStringList{code, stock ? stock->name : code,
                                 addDate(account->userName, code).toString(QStringLiteral("yyyy-MM-dd"))}
                         .join(u'|'));
    }
    return SoapAnswer::ok(lines.join(u'\r'));
}

SoapAnswer changeMyStocks(const QStringList &params)
{
    DemoAccount *account = DemoAccounts::instance().check(params.value(0), params.value(1));
    if (!account)
        return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
    const QString code = params.value(2).trimmed();
    // Lower-casing lets "ADD" or "Delete" match the comparisons below.
    const QString action = params.value(3).trimmed().toLower();
    // The anchors make the whole trimmed text exactly six ASCII digits, so "6000001" and "60000a"
    // are both refused.
    static const QRegularExpression sixDigits(QStringLiteral("\\A[0-9]{6}\\z"));
    if (!sixDigits.match(code).hasMatch())
        return SoapAnswer::ok(failure(QStringLiteral("股票代码应为6位数字")));
    const QString stored = marketCode(code);
    if (action == QLatin1String("add")) {
        // Only an add needs the report sample to know the code; a delete of a stored but unknown
        // code still succeeds.
        if (!ReportSample::findStock(code))
            return SoapAnswer::ok(failure(QStringLiteral("没有找到股票代码 %1").arg(code)));
        if (account->myStocks.contains(stored))
            return SoapAnswer::ok(failure(QStringLiteral("该股票已在自选股中")));
        account->myStocks.append(stored);
        addDates().insert(account->userName + u'|' + code, QDate::currentDate());
        return SoapAnswer::ok(QStringLiteral("ok\r添加自选股成功"));
    }
    if (action == QLatin1String("delete")) {
        // removeOne drops the first matching entry only and reports whether one was there.
        if (!account->myStocks.removeOne(stored))
            return SoapAnswer::ok(failure(QStringLiteral("自选股中没有该股票")));
        return SoapAnswer::ok(QStringLiteral("ok\r删除自选股成功"));
    }
    return SoapAnswer::ok(failure(QStringLiteral("无效的操作")));
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addOperation(QStringLiteral("getmystockcode"), myStockList);
    registry.addOperation(QStringLiteral("addmystockcode"), [](const QStringList &params) {
        // Only this operation records its parameters for the last-request check, and it does so
        // before the change runs, even when the change fails.
        ReportSample::lastRequests().insert(QStringLiteral("addmystockcode"), params);
        return changeMyStocks(params);
    });
});

} // namespace
