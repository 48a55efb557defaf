#pragma once

#include <QString>

// Number conversions with the rules the client's texts were written for.

// A 32-bit signed integer: leading blanks, one optional sign, then decimal digits or a
// hexadecimal number introduced by "$", "x", "X" or "0x"; anything else (a trailing blank, an
// overflow, an empty text) gives the default.
int TextToInt(const QString &text, int defaultValue);
// A floating-point number with "." as the decimal separator, blanks allowed at both ends;
// anything else gives the default.
double TextToFloat(const QString &text, double defaultValue);
