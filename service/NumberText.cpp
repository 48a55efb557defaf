/*
 * Converts text to numbers with fixed rules rather than the system locale. TextToInt walks the
 * characters itself in parseInteger. TextToFloat leaves the work to QLocale's C locale. Each gives
 * the caller's default for any text it cannot take whole.
 */
#include "NumberText.h"

#include <QLocale>

#include <limits>
#include <optional>

namespace {

// Gives an empty optional for any text that is not wholly a number: a blank after the digits, a
// sign or prefix with no digits after it ("-", "$", "0x"), or a value outside int.
std::optional<int> parseInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // The bound lets one value past INT_MAX through, so "-2147483648" negates to INT_MIN.
        // "2147483648" also passes here and is caught by the range check below.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

int TextToInt(const QString &text, int defaultValue)
{
    return parseInteger(text).value_or(defaultValue);
}

double TextToFloat(const QString &text, double defaultValue)
{
    bool ok = false;
    // The C locale takes "." as the separator whatever the system locale is. trimmed() lets
    // blanks, tabs and line ends through at both ends.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : defaultValue;
}
