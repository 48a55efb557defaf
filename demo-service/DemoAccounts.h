#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The demo's subscribers. Every operation but "getver4pro" carries user name and password
// again; check() is the one place that decides whether they are valid.
struct DemoAccount
{
    QString userName;
    QString password;
    QString grade;
    QDateTime endTime;
    int endDays = 0;
    double money = 0;
    QStringList myStocks;   // the user's own stock list, codes like "SH600000"
    QString oddReply;       // when set, the account reply verbatim (accounts that test odd replies)
};

class DemoAccounts
{
public:
    static DemoAccounts &instance();

    // The account when the name and password match, else nullptr.
    DemoAccount *check(const QString &userName, const QString &password);
    DemoAccount *find(const QString &userName);
    // Adds the account unless its name is taken; false when taken.
    bool add(const DemoAccount &account);

    // The seven-line account reply shared by "login" and "userinfo".
    static QString accountReply(const DemoAccount &account);

private:
    DemoAccounts();
    QHash<QString, DemoAccount> m_accounts;
};
