/*
 * Encodes the text as GBK, deflates it with zlib's compress2 at the default level and returns the
 * Base64 of the stream; if compression fails it returns an empty string.
 */
#include "DemoPack.h"

#include <QByteArray>
#include <QStringEncoder>

#include <zlib.h>

QString DemoPackText(const QString &text)
{
    QStringEncoder encoder("GBK");
    const QByteArray plain = encoder.encode(text);
    // compressBound gives the largest output compress2 can write, so one buffer of that size is
    // enough and is trimmed to the real length afterwards.
    uLongf packedSize = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    packed.truncate(qsizetype(packedSize));
    return QString::fromLatin1(packed.toBase64());
}
