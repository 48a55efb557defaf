// The diagnosis page's rating counts: "calrep" answers buy|hold|sell, the numbers of the
// report sample's reports that rate the stock to buy, to hold and to sell.
//
// Two stocks answer what the client must take as no answer, for its checks: SZ000002 gives
// two fields only ("buy|hold"), SZ000858 three fields that are not numbers. A code the demo
// does not know gets an empty answer.

#include "DemoAccounts.h"
#include "DemoCodeTables.h"
#include "DemoRegistry.h"
#include "ReportSample.h"

namespace {

// "SH600000", or six digits looked up in Shanghai and then Shenzhen.
const DemoStock *stockOf(const QString &text)
{
    const QString code = text.trimmed().toUpper();
    if (const DemoStock *stock = DemoFindStock(code))
        return stock;
    if (code.size() == 6) {
        for (const QString &market : {QStringLiteral("SH"), QStringLiteral("SZ")}) {
            if (const DemoStock *stock = DemoFindStock(market + code))
                return stock;
        }
    }
    return nullptr;
}

SoapAnswer ratingCounts(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(QStringLiteral("FAIL\r用户名或密码错误"));
    const DemoStock *stock = stockOf(params.value(2));
    if (!stock)
        return SoapAnswer::ok({});
    const ReportSample::RatingCounts counts = ReportSample::instance().ratingCounts(stock->simcode);
    if (stock->code == QLatin1String("SZ000002"))
        return SoapAnswer::ok(QStringLiteral("%1|%2").arg(counts.buy).arg(counts.hold));
    if (stock->code == QLatin1String("SZ000858"))
        return SoapAnswer::ok(QStringLiteral("暂无|暂无|暂无"));
    return SoapAnswer::ok(QStringLiteral("%1|%2|%3").arg(counts.buy).arg(counts.hold).arg(counts.sell));
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addOperation(QStringLiteral("calrep"), ratingCounts);
});

} // namespace
