#pragma once

#include "UserInfo.h"

#include <QStringList>

// Reads the account lines of a "login" or "userinfo" reply into the user record. Only a reply
// of exactly seven lines carries them (numbered from 0): grade on line 3, expiry date-time on
// line 4 (system short date format), days left on line 5 and coins on line 6; a days or coins
// text that is no number counts as 0. Any other number of lines changes nothing. Throws Error
// when the expiry is no date-time; the fields before it are then already set.
// Returns true when the fields were read.
bool ReadAccountReply(const QStringList &lines, TUserInfo &info);

// The lines of a reply that carries the account. A reader splits one line more, which is enough
// to tell a longer reply, and never builds the rest.
constexpr qsizetype AccountReplyLines = 7;
