#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Code page 936 (GBK) is the client's text on disk and inside packed replies; this is the one
// place that converts between it and QString.
namespace Gbk {

QByteArray encode(const QString &text);
QString decode(QByteArrayView bytes);

// The number of bytes (1 or 2) of the character that starts at `at`, as the decoder reads it:
// a lead byte 0x81 to 0xFE with a second byte 0x40 to 0xFE other than 0x7F makes one
// character of two bytes; every other byte is a character of its own. So an ASCII byte is a
// character of its own unless it is such a second byte, which only 0x40 to 0x7E can be.
inline qsizetype characterBytes(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x81 || lead == 0xFF || at + 1 >= bytes.size())
        return 1;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return second >= 0x40 && second <= 0xFE && second != 0x7F ? 2 : 1;
}

// Length of the text in code page 936 bytes (a Chinese character counts two).
qsizetype byteLength(const QString &text);

// True when every character of the text has a code page 936 form, so that the text comes back
// whole from its bytes.
bool canEncode(const QString &text);

// The longest prefix of the text whose code page 936 form has at most maxBytes bytes; never
// cuts a character in half.
QString leftBytes(const QString &text, qsizetype maxBytes);

} // namespace Gbk
