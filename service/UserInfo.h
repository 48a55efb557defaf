#pragma once

#include <QDateTime>
#include <QString>

// The logged-in user: filled at login, refreshed every minute from "userinfo", its password
// replaced after a password change. A non-empty UserName means a user is logged in.
struct TUserInfo
{
    QString UserName;
    QString Password;
    QString Grade;
    QDateTime EndTime;
    int EndDays = 0;
    double Money = 0;
};

extern TUserInfo UserInfo;
