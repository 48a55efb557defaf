/*
 * The one global instance of TUserInfo declared in the header.
 */
#include "UserInfo.h"

TUserInfo UserInfo;
