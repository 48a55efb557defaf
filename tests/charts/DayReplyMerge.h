#pragma once
// A day reply taken into a whole day history held in memory, as the day loader takes it into
// the day file: the records before `last` stay, those from `last` on are the reply's.

#include "charts/QuoteRows.h"

#include <algorithm>

// False, the history unchanged, when `last` lies outside it or the reply is refused.
inline bool MergeDayRows(QList<TDayData> &days, int last, const QString &text)
{
    if (last < 0 || last > days.size())
        return false;
    const std::optional<QList<TDayData>> records =
        QuoteRows::ReadDayReply(last, last < days.size() ? &days.at(last) : nullptr, text);
    if (!records)
        return false;
    days.resize(std::max(days.size(), last + records->size()));
    std::copy(records->cbegin(), records->cend(), days.begin() + last);
    return true;
}
