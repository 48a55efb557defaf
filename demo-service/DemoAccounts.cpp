#include "DemoAccounts.h"

#include <QLocale>

DemoAccounts &DemoAccounts::instance()
{
    static DemoAccounts accounts;
    return accounts;
}

DemoAccounts::DemoAccounts()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The account the README names for trying the client.
    add({QStringLiteral("demo"), QStringLiteral("stock888"), QStringLiteral("VIP会员"),
         QDateTime(now.date().addDays(365), QTime(0, 0)), 365, 1280.5,
         {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH600036")}, {}});
    add({QStringLiteral("trial"), QStringLiteral("trial"), QStringLiteral("试用用户"),
         QDateTime(now.date().addDays(7), QTime(0, 0)), 7, 0, {}, {}});
    add({QStringLiteral("张三"), QStringLiteral("密码123"), QStringLiteral("普通会员"),
         QDateTime(now.date().addDays(30), QTime(12, 30)), 30, 12.25, {}, {}});
    // Accounts whose account reply is odd: days that are no number, six or eight lines, an
    // expiry that is no date, a balance beyond range.
    const QString expiry = now.date().addDays(90).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
    add({QStringLiteral("nodays"), QStringLiteral("nodays"), QStringLiteral("VIP会员"), {}, 0, 0, {},
         QStringLiteral("OK\rnodays\r1\r钻石会员\r%1\r长期\r88.50").arg(expiry)});
    add({QStringLiteral("sixlines"), QStringLiteral("sixlines"), QStringLiteral("VIP会员"), {}, 0, 0, {},
         QStringLiteral("OK\rsixlines\r1\r钻石会员\r%1\r90").arg(expiry)});
    add({QStringLiteral("eightlines"), QStringLiteral("eightlines"), QStringLiteral("VIP会员"), {}, 0, 0, {},
         QStringLiteral("OK\reightlines\r1\r钻石会员\r%1\r90\r88.50\r附加").arg(expiry)});
    add({QStringLiteral("nodate"), QStringLiteral("nodate"), QStringLiteral("VIP会员"), {}, 0, 0, {},
         QStringLiteral("OK\rnodate\r1\r钻石会员\r明年\r90\r88.50")});
    // A balance that is a number, but none a double can hold.
    add({QStringLiteral("hugecoins"), QStringLiteral("hugecoins"), QStringLiteral("VIP会员"), {}, 0, 0, {},
         QStringLiteral("OK\rhugecoins\r1\r钻石会员\r%1\r90\r1e999").arg(expiry)});
    // Login replies of other shapes: three lines, a refusal in lower case.
    add({QStringLiteral("brief"), QStringLiteral("brief1"), {}, {}, 0, 0, {}, QStringLiteral("OK\rbrief\r1")});
    add({QStringLiteral("locked"), QStringLiteral("locked1"), {}, {}, 0, 0, {}, QStringLiteral("fail\r账户已停用")});
    // Passwords whose scrambled form starts with a carriage return, or holds a zero byte.
    add({QStringLiteral("quirk"), QStringLiteral("z1234"), QStringLiteral("普通会员"),
         QDateTime(now.date().addDays(10), QTime(0, 0)), 10, 1, {}, {}});
    add({QStringLiteral("zero"), QStringLiteral("demo123"), QStringLiteral("普通会员"),
         QDateTime(now.date().addDays(10), QTime(0, 0)), 10, 1, {}, {}});
}

bool DemoAccounts::add(const DemoAccount &account)
{
    if (m_accounts.contains(account.userName))
        return false;
    m_accounts.insert(account.userName, account);
    return true;
}

DemoAccount *DemoAccounts::check(const QString &userName, const QString &password)
{
    DemoAccount *account = find(userName);
    return account && account->password == password ? account : nullptr;
}

DemoAccount *DemoAccounts::find(const QString &userName)
{
    const auto it = m_accounts.find(userName);
    return it == m_accounts.end() ? nullptr : &it.value();
}

QString DemoAccounts::accountReply(const DemoAccount &account)
{
    if (!account.oddReply.isEmpty())
        return account.oddReply;
    const QStringList lines{
        QStringLiteral("OK"),
        account.userName,
        QStringLiteral("1"),
        account.grade,
        account.endTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
        QString::number(account.endDays),
        QString::number(account.money, 'f', 2),
    };
    return lines.join(u'\r');
}
