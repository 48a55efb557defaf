// Version, login, account and logout operations.

#include "DemoAccounts.h"
#include "DemoRegistry.h"
#include "DemoSettings.h"

namespace {

// Builds the two-line refusal: "FAIL", a carriage return, then the message, the same CR-separated
// shape the other replies use.
QString failure(const QString &message)
{
    return QStringLiteral("FAIL\r") + message;
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addOperation(QStringLiteral("getver4pro"), [](const QStringList &) {
        return SoapAnswer::ok(DemoSettings::instance().version);
    });
    // login and userinfo share one body. They read name and password at positions 0 and 1, and a
    // missing one reads as an empty string through QStringList::value. They then answer with the
    // account reply or the same refusal.
    registry.addOperation(QStringLiteral("login"), [](const QStringList &params) {
        const DemoAccount *account = DemoAccounts::instance().check(params.value(0), params.value(1));
        if (!account)
            return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
        return SoapAnswer::ok(DemoAccounts::accountReply(*account));
    });
    registry.addOperation(QStringLiteral("userinfo"), [](const QStringList &params) {
        const DemoAccount *account = DemoAccounts::instance().check(params.value(0), params.value(1));
        if (!account)
            return SoapAnswer::ok(failure(QStringLiteral("用户名或密码错误")));
        return SoapAnswer::ok(DemoAccounts::accountReply(*account));
    });
    // logout keeps no session state, so it answers OK whatever parameters arrive.
    registry.addOperation(QStringLiteral("logout"), [](const QStringList &) {
        return SoapAnswer::ok(QStringLiteral("OK"));
    });
});

} // namespace
