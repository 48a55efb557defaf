#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The client's conversions of text to numbers, with the rules its stored texts and typed
// entries were written for (independent of the process locale).
namespace NumberText {

// A 32-bit signed integer: leading blanks, one optional sign, then decimal digits or a
// hexadecimal number introduced by "$", "x", "X" or "0x". Hexadecimal numbers take up to
// eight digits and stand for the 32-bit pattern ("$FFFFFFFF" is -1). Nothing may follow the
// digits; an empty text, any other character or an overflow gives nothing.
std::optional<qint32> toInt32(QStringView text);

// A floating-point number: blanks at both ends, an optional sign, digits with an optional "."
// as the decimal separator (at least one digit), and an optional exponent ("e" or "E", an
// optional sign, digits). Valid up to the extended-precision range; the value is returned
// as a double, so a valid value beyond the range of a double comes back as an infinity of its
// sign. Where the value comes from outside, a caller counts such a value as 0.
std::optional<double> toFloat(QStringView text);

} // namespace NumberText
