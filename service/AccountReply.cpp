#include "AccountReply.h"

#include "platform/NumberText.h"
#include "platform/ShortDate.h"

#include <cmath>

bool ReadAccountReply(const QStringList &lines, TUserInfo &info)
{
    if (lines.size() != AccountReplyLines)
        return false;
    info.Grade = lines.at(3);
    info.EndTime = ShortDate::strToDateTime(lines.at(4));
    info.EndDays = NumberText::toInt32(lines.at(5)).value_or(0);
    // A balance beyond the range of a double counts as 0, like one that does not convert.
    const double money = NumberText::toFloat(lines.at(6)).value_or(0);
    info.Money = std::isfinite(money) ? money : 0;
    return true;
}
