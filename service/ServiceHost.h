#pragma once

#include <QString>

// Full address of a path on the research service's host ("/member/..." -> "http://host/member/...").
QString serviceUrl(const QString &path);
