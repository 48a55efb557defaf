// Password change, and the sign-up and password-recovery pages. The pages end with the signal
// link the client's browser window reacts to.

#include "DemoAccounts.h"
#include "DemoRegistry.h"

#include <QUrlQuery>

namespace {

// Wraps a body in a minimal HTML document. %1 appears twice, so the title fills both the title
// element and the heading. Neither title nor body is escaped, so callers pass ready markup.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:24px;background:#f4f7fb}"
                          "label{display:inline-block;width:80px}input{margin:4px 0}"
                          ".error{color:#c00}</style></head><body><h3>%1</h3>%2</body></html>")
        .arg(title, body);
}

// The page that hands control back to the client through a signal link.
QString signalPage(const QString &title, const QString &link)
{
    // The link fills both the anchor's href and the script's redirect, since both use %1. The
    // script navigates at once, and the anchor stays as a visible fallback.
    return page(title, QStringLiteral("<p>正在返回...</p><p><a id=\"done\" href=\"%1\">返回</a></p>"
                                      "<script>window.location.href = \"%1\";</script>")
                           .arg(link));
}

// %2 serves as both name and id, so the form value and the element share one key. Only password
// fields pass a type other than the default text.
QString field(const QString &label, const QString &name, const QString &type = QStringLiteral("text"))
{
    return QStringLiteral("<div><label>%1</label><input type=\"%3\" name=\"%2\" id=\"%2\"></div>").arg(label, name, type);
}

// Only the error text is HTML-escaped; action and fields are markup built here. An empty error
// adds no paragraph. The form posts back to its own action path, which lands in the POST branch of
// the same page handler.
QString form(const QString &action, const QString &fields, const QString &error)
{
    const QString message = error.isEmpty() ? QString() : QStringLiteral("<p class=\"error\">%1</p>").arg(error.toHtmlEscaped());
    return message + QStringLiteral("<form id=\"form\" method=\"post\" action=\"%1\">%2"
                                    "<div><input type=\"submit\" id=\"submit\" value=\"提交\"></div></form>")
                         .arg(action, fields);
}

// Form posts encode spaces as '+', which QUrlQuery does not turn into spaces, so they are replaced
// first. A literal plus arrives as %2B and survives until queryItemValue decodes it.
QUrlQuery formValues(const PageRequest &request)
{
    QByteArray body = request.body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body));
}

QString value(const QUrlQuery &values, const QString &name)
{
    // A missing field yields an empty string. Trimming makes a whitespace-only entry count as
    // empty.
    return values.queryItemValue(name, QUrl::FullyDecoded).trimmed();
}

PageAnswer signUp(const PageRequest &request)
{
    const QString path = QStringLiteral("/member/reg_mobi.php");
    const QString fields = field(QStringLiteral("用户名"), QStringLiteral("username"))
                           + field(QStringLiteral("密码"), QStringLiteral("password"), QStringLiteral("password"))
                           + field(QStringLiteral("手机号码"), QStringLiteral("mobile"));
    const QString title = QStringLiteral("免费注册");
    // Any method other than POST, not only GET, gets the blank form.
    if (request.method != "POST")
        return PageAnswer::html(page(title, form(path, fields, {})));
    const QUrlQuery values = formValues(request);
    const QString userName = value(values, QStringLiteral("username"));
    const QString password = value(values, QStringLiteral("password"));
    // The mobile number is only required to be non-empty; the account has no field to store it.
    if (userName.isEmpty() || password.isEmpty() || value(values, QStringLiteral("mobile")).isEmpty())
        return PageAnswer::html(page(title, form(path, fields, QStringLiteral("请填写所有项目"))));
    DemoAccount account;
    account.userName = userName;
    account.password = password;
    account.grade = QStringLiteral("试用用户");
    // Expiry is midnight at the start of the day seven days after today, whatever the hour of
    // sign-up. endDays is set to 7 to match.
    account.endTime = QDateTime(QDate::currentDate().addDays(7), QTime(0, 0));
    account.endDays = 7;
    // add refuses a name already present, compared exactly as a QHash key. The form then shows
    // again with the name-taken error.
    if (!DemoAccounts::instance().add(account))
        return PageAnswer::html(page(title, form(path, fields, QStringLiteral("用户名已被使用"))));
    return PageAnswer::html(signalPage(title, QStringLiteral("Plindor://regok/")));
}

PageAnswer recoverPassword(const PageRequest &request)
{
    const QString path = QStringLiteral("/member/reg_mobi_getpwd.php");
    const QString fields = field(QStringLiteral("用户名"), QStringLiteral("username"))
                           + field(QStringLiteral("手机号码"), QStringLiteral("mobile"));
    const QString title = QStringLiteral("取回密码");
    if (request.method != "POST")
        return PageAnswer::html(page(title, form(path, fields, {})));
    const QUrlQuery values = formValues(request);
    // Recovery needs only an existing user name and a non-empty mobile. The mobile is compared
    // with nothing.
    if (!DemoAccounts::instance().find(value(values, QStringLiteral("username")))
        || value(values, QStringLiteral("mobile")).isEmpty())
        return PageAnswer::html(page(title, form(path, fields, QStringLiteral("用户名或手机号码有误"))));
    // The demo sends no text message; the password counts as sent.
    return PageAnswer::html(signalPage(title, QStringLiteral("Plindor://regok/")));
}

SoapAnswer changePassword(const QStringList &params)
{
    // The positions are user name, old password and new password. A wrong old password and an
    // unknown user get the same refusal.
    DemoAccount *account = DemoAccounts::instance().check(params.value(0), params.value(1));
    if (!account)
        return SoapAnswer::ok(QStringLiteral("FAIL\r旧密码错误"));
    const QString newPassword = params.value(2);
    // Unlike the page fields, the new password is not trimmed. Only an empty one is refused.
    if (newPassword.isEmpty())
        return SoapAnswer::ok(QStringLiteral("FAIL\r新密码不能为空"));
    // The account is changed in place through the pointer into the hash, so later checks need the
    // new password.
    account->password = newPassword;
    return SoapAnswer::ok(QStringLiteral("OK\r密码修改成功"));
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addOperation(QStringLiteral("changepassword"), changePassword);
    // The paths are the same strings the forms use as their action, so posted forms come back to
    // these handlers.
    registry.addPage(QStringLiteral("/member/reg_mobi.php"), signUp);
    registry.addPage(QStringLiteral("/member/reg_mobi_getpwd.php"), recoverPassword);
});

} // namespace
