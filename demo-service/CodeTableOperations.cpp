// The stock-code tables the client fetches at login.

#include "DemoAccounts.h"
#include "DemoCodeTables.h"
#include "DemoPack.h"
#include "DemoRegistry.h"

namespace {

// Each table is generated and packed once, on its first request, and kept in a function-static
// string that C++ initializes only once. Any other type yields an empty string.
QString packedTable(const QString &type)
{
    if (type == QLatin1String("stock")) {
        static const QString packed = DemoPackText(DemoCodeTableText(DemoShSzStocks()));
        return packed;
    }
    if (type == QLatin1String("hkstock")) {
        static const QString packed = DemoPackText(DemoCodeTableText(DemoHkStocks()));
        return packed;
    }
    return {};
}

const DemoRegistration registration([](DemoRegistry &registry) {
    // username, password, atype
    registry.addOperation(QStringLiteral("getstocklist4type"), [](const QStringList &params) {
        // Credentials are checked before the type, so a bad login is refused even for an unknown
        // type. An empty packed result then becomes the unknown-type refusal.
        if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
            return SoapAnswer::ok(QStringLiteral("FAIL\r用户名或密码错误"));
        const QString packed = packedTable(params.value(2));
        if (packed.isEmpty())
            return SoapAnswer::ok(QStringLiteral("FAIL\r未知的股票类型"));
        return SoapAnswer::ok(packed);
    });
});

} // namespace
