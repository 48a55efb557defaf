/*
 * Encodes bytes to standard Base64 and decodes it back, both through 24-bit groups of four six-bit
 * values. Encoding reads missing bytes of the last group as zero and then overwrites its unused
 * characters with "=". Decoding needs a length that is a multiple of four, maps each character
 * through a table built at compile time, and chops as many bytes as there are characters from the
 * first "=" to the end.
 */
#include "Base64.h"

#include "platform/Error.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet; -1 for bytes that are not Base64. "=" reads as 0.
constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table{};
    for (int &value : table)
        value = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = i;
    // "=" reads as 0 so that filler passes the table check and adds only zero bits; the bytes it
    // yields are chopped afterwards.
    table[static_cast<unsigned char>('=')] = 0;
    return table;
}

constexpr std::array<int, 256> DecodeTable = makeDecodeTable();

} // namespace

QByteArray EncodeBase64(const QByteArray &source)
{
    const qsizetype n = source.size();
    if (n == 0)
        return {};
    QByteArray result;
    // Four characters for each started group of three bytes: four input bytes give 4 * 2 = 8
    // characters.
    result.resize(4 * ((n + 2) / 3));
    char *out = result.data();
    const auto *in = reinterpret_cast<const unsigned char *>(source.constData());
    for (qsizetype i = 0; i < n; i += 3) {
        const unsigned b0 = in[i];
        const unsigned b1 = i + 1 < n ? in[i + 1] : 0;
        const unsigned b2 = i + 2 < n ? in[i + 2] : 0;
        const unsigned group = (b0 << 16) | (b1 << 8) | b2;
        *out++ = Alphabet[(group >> 18) & 0x3F];
        *out++ = Alphabet[(group >> 12) & 0x3F];
        *out++ = Alphabet[(group >> 6) & 0x3F];
        *out++ = Alphabet[group & 0x3F];
    }
    // Four input bytes give (3 - 1) % 3 = 2 fillers, so the result ends in "=="; a length
    // divisible by three gives none.
    const qsizetype missing = (3 - n % 3) % 3;
    for (qsizetype i = 0; i < missing; ++i)
        result[result.size() - 1 - i] = '=';
    return result;
}

QByteArray DecodeBase64(const QByteArray &source)
{
    const qsizetype n = source.size();
    if (n == 0)
        return {};
    if (n % 4 != 0)
        throw Error(QStringLiteral("Invalid Base64 length"));

    QByteArray result;
    result.resize(n / 4 * 3);
    char *out = result.data();
    const auto *in = reinterpret_cast<const unsigned char *>(source.constData());
    for (qsizetype i = 0; i < n; i += 4) {
        unsigned group = 0;
        for (qsizetype j = 0; j < 4; ++j) {
            const int value = DecodeTable[in[i + j]];
            if (value < 0)
                throw Error(QStringLiteral("#%1: Invalid char in Base64").arg(in[i + j]));
            group = (group << 6) | static_cast<unsigned>(value);
        }
        *out++ = static_cast<char>((group >> 16) & 0xFF);
        *out++ = static_cast<char>((group >> 8) & 0xFF);
        *out++ = static_cast<char>(group & 0xFF);
    }

    // Everything from the first "=" to the end counts as filler, so the result loses that
    // many bytes at its end.
    const qsizetype firstFiller = source.indexOf('=');
    // For "QQ==" the first filler is at 2, so 2 of the 3 decoded bytes go and one remains; for
    // "====" it is min(4, 3) = 3, which keeps chop within the result.
    if (firstFiller >= 0)
        result.chop(qMin(n - firstFiller, result.size()));
    return result;
}
