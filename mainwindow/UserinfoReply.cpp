/*
 * Copies the grade, expiry, days left and coins from a seven-line reply into the account record,
 * and turns an unreadable day or coin count into 0.
 */
#include "UserinfoReply.h"

#include "platform/ShortDate.h"
#include "service/appserver.h"

bool ApplyUserinfoReply(const QString &reply, TUserInfo &info)
{
    const QStringList lines = SplitLines(reply);
    if (lines.size() != 7)
        return false;
    // The grade is stored before the date is parsed.
    info.Grade = lines.at(3);
    const QDateTime endTime = ShortDate::strToDateTime(lines.at(4));
    bool isInteger = false;
    const int days = lines.at(5).trimmed().toInt(&isInteger);
    bool isNumber = false;
    const double money = lines.at(6).trimmed().toDouble(&isNumber);
    info.EndTime = endTime;
    info.EndDays = isInteger ? days : 0;
    info.Money = isNumber ? money : 0;
    return true;
}
