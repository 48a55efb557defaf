#include "AccountReply.h"

#include "platform/NumberText.h"
#include "platform/ShortDate.h"

bool ReadAccountReply(const QStringList &lines, TUserInfo &info)
{
    if (lines.size() != 7)
        return false;
    info.Grade = lines.at(3);
    info.EndTime = ShortDate::strToDateTime(lines.at(4));
    info.EndDays = NumberText::toInt32(lines.at(5)).value_or(0);
    info.Money = NumberText::toFloat(lines.at(6)).value_or(0);
    return true;
}
