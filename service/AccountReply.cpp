#include "AccountReply.h"

#include "NumberText.h"

#include "platform/ShortDate.h"

bool ReadAccountReply(const QStringList &lines, TUserInfo &info)
{
    if (lines.size() != 7)
        return false;
    info.Grade = lines.at(3);
    info.EndTime = ShortDate::strToDateTime(lines.at(4));
    info.EndDays = TextToInt(lines.at(5), 0);
    info.Money = TextToFloat(lines.at(6), 0);
    return true;
}
