#include "Gbk.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

namespace {

// Opening a converter costs far more than most conversions: each thread keeps one of each,
// reset before every use.
QStringEncoder &threadEncoder()
{
    thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    return encoder;
}

QStringDecoder &threadDecoder()
{
    thread_local QStringDecoder decoder("GBK");
    decoder.resetState();
    return decoder;
}

} // namespace

QByteArray encode(const QString &text)
{
    return threadEncoder().encode(text);
}

QString decode(QByteArrayView bytes)
{
    // Below 0x80 code page 936 is ASCII: plain text (most quote replies) needs no converter.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return threadDecoder().decode(bytes);
}

qsizetype byteLength(const QString &text)
{
    return encode(text).size();
}

bool canEncode(const QString &text)
{
    return decode(encode(text)) == text;
}

QString leftBytes(const QString &text, qsizetype maxBytes)
{
    QStringEncoder encoder("GBK");
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype step = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const qsizetype bytes = QByteArray(encoder.encode(QStringView(text).mid(i, step))).size();
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        i += step;
    }
    return text.left(i);
}

} // namespace Gbk
