/*
 * Parses text into a 32-bit integer or a double with fixed rules that do not depend on the locale.
 * toInt32 reads blanks, sign and base prefix by hand, then builds the value in 64 bits and stops
 * at the first digit that takes it past its limit. toFloat first checks the shape of the number
 * character by character, so that only ASCII digits, signs, one "." and an exponent ever reach
 * std::from_chars. That call reads a long double, which is narrowed to a double here, with
 * overflow mapped to infinity by hand.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText {
namespace {

// Letters of either case are read first and then rejected unless below base, so with base 10 'a'
// gives -1, as does any other character.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    // Only the space counts as a blank: a tab stops the skip and then fails as a digit.
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    return at;
}

// Half a step of a double above its largest value: a value from here on rounds to infinity.
long double doubleOverflow()
{
    const double largest = std::numeric_limits<double>::max();
    // The gap just below the largest double has the same size as the gap above it, since both lie
    // at the same exponent.
    const long double step = static_cast<long double>(largest) - std::nextafter(largest, 0.0);
    return static_cast<long double>(largest) + step / 2;
}

qsizetype skipDigits(QStringView text, qsizetype at)
{
    while (at < text.size() && digitValue(text.at(at), 10) >= 0)
        ++at;
    return at;
}

} // namespace

std::optional<qint32> toInt32(QStringView text)
{
    qsizetype at = skipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    int base = 10;
    if (at < text.size()) {
        const QChar c = text.at(at);
        // "$", "x" or "X" alone skip one character and "0x" skips two; a lone "0" stays decimal.
        // "-$10" reads 16 and gives -16.
        if (c == u'$' || c == u'x' || c == u'X') {
            base = 16;
            ++at;
        } else if (c == u'0' && at + 1 < text.size() && (text.at(at + 1) == u'x' || text.at(at + 1) == u'X')) {
            base = 16;
            at += 2;
        }
    }
    // A sign or prefix with no digits after it, or an empty or all-blank text, gives nothing.
    if (at >= text.size())
        return std::nullopt;

    // Decimal numbers must fit the signed range; hexadecimal ones the 32 bits.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text.at(at), base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, so the value stays below 2^36 and cannot wrap in 64 bits.
        if (value > limit)
            return std::nullopt;
    }
    quint32 bits = static_cast<quint32>(value);
    // Negation in unsigned arithmetic: "-2147483648" keeps the pattern 0x80000000, the lowest
    // qint32, and "-$1" gives -1.
    if (negative)
        bits = 0u - bits;
    return static_cast<qint32>(bits);
}

std::optional<double> toFloat(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    const qsizetype start = skipBlanks(text, 0);
    if (start >= end)
        return std::nullopt;
    const QStringView number = text.mid(start, end - start);

    qsizetype at = 0;
    if (number.at(at) == u'-' || number.at(at) == u'+')
        ++at;
    const qsizetype integerEnd = skipDigits(number, at);
    // Digits on both sides of "." count together, so ".5" and "5." pass but "." alone does not.
    qsizetype mantissaDigits = integerEnd - at;
    at = integerEnd;
    if (at < number.size() && number.at(at) == u'.') {
        const qsizetype fractionEnd = skipDigits(number, at + 1);
        mantissaDigits += fractionEnd - at - 1;
        at = fractionEnd;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (at < number.size() && (number.at(at) == u'e' || number.at(at) == u'E')) {
        ++at;
        if (at < number.size() && (number.at(at) == u'-' || number.at(at) == u'+'))
            ++at;
        const qsizetype exponentEnd = skipDigits(number, at);
        // "1e" and "1e+" give nothing.
        if (exponentEnd == at)
            return std::nullopt;
        at = exponentEnd;
    }
    // Anything left over, such as a second "." or an inner blank, rejects the whole text.
    if (at != number.size())
        return std::nullopt;

    // Only ASCII is left; from_chars does not take a leading "+".
    QByteArray ascii = number.toLatin1();
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    long double value = 0;
    const auto result = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to be told from zero still counts as a number; too large does not.
        const qsizetype e = ascii.indexOf('e') >= 0 ? ascii.indexOf('e') : ascii.indexOf('E');
        if (e >= 0 && ascii.at(e + 1) == '-')
            return 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != ascii.constData() + ascii.size())
        return std::nullopt;
    // Narrowing a value beyond the range of a double is not left to the conversion.
    if (std::fabs(value) >= doubleOverflow())
        return value < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return static_cast<double>(value);
}

} // namespace NumberText
