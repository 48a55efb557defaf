#pragma once

#include "service/UserInfo.h"

#include <QString>

// Applies a "userinfo" reply to the account record. Only a reply of exactly seven lines
// changes anything: line 3 is the grade, line 4 the expiry date-time in the short date
// format, line 5 the days left (0 when no integer), line 6 the coins (0 when no number); the
// status line is not examined. When line 4 is no date-time the grade has already been
// replaced, the other fields keep their values and Error is thrown. Returns whether the reply
// had seven lines.
bool ApplyUserinfoReply(const QString &reply, TUserInfo &info);
