#pragma once

#include <QString>

// The service's packed form of a reply text: the text in code page 936, deflated into a zlib
// stream, carried as Base64.
QString DemoPackText(const QString &text);
