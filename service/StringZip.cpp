/*
 * Converts between the service's Base64 text and zlib streams. deflateAll packs a buffer in a
 * single call, and inflateAll unpacks it block by block under a byte limit. ZipString and
 * UnpackReplyBytes put the Base64 and Latin-1 steps around them, and UnpackReply decodes the
 * result from code page 936. Failures throw Error, or UnpackLimitError when only the limit was
 * passed.
 */
#include "StringZip.h"

#include "Base64.h"
#include "platform/Error.h"
#include "platform/Gbk.h"

#include <zlib.h>

namespace {

// Inflate works in blocks of this many bytes.
constexpr qsizetype InflateBlock = 16384;

QString zlibMessage(const z_stream &stream, int code)
{
    // zlib leaves msg null when it sets no text, and the numeric code is reported then.
    if (stream.msg)
        return QString::fromLatin1(stream.msg);
    return QStringLiteral("zlib error %1").arg(code);
}

QByteArray deflateAll(const QByteArray &source)
{
    z_stream stream{};
    int code = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    if (code != Z_OK)
        throw Error(zlibMessage(stream, code));

    QByteArray dest;
    // deflateBound is the most deflate can write for this input, so one Z_FINISH call fits, and
    // any result but Z_STREAM_END is an error.
    dest.resize(qsizetype(deflateBound(&stream, uLong(source.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(source.constData()));
    stream.avail_in = uInt(source.size());
    stream.next_out = reinterpret_cast<Bytef *>(dest.data());
    stream.avail_out = uInt(dest.size());
    code = deflate(&stream, Z_FINISH);
    // total_out is read before deflateEnd and later gives the length to truncate to.
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (code != Z_STREAM_END)
        throw Error(zlibMessage(stream, code));
    dest.truncate(written);
    return dest;
}

QString beyondMessage(qsizetype maxUnpacked)
{
    return QStringLiteral("Packed data unpacks beyond %1 bytes").arg(maxUnpacked);
}

QByteArray inflateAll(const QByteArray &source, qsizetype maxUnpacked)
{
    // Clamps the limit to 0..MaxUnpackedSize. A negative limit becomes 0, so a stream that unpacks
    // to even one byte is refused.
    maxUnpacked = qBound(qsizetype(0), maxUnpacked, MaxUnpackedSize);
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(source.constData()));
    stream.avail_in = uInt(source.size());
    int code = inflateInit(&stream);
    if (code != Z_OK)
        throw Error(zlibMessage(stream, code));

    QByteArray dest;
    // Never more than the limit and one block: a stream that unpacks beyond it is stopped
    // before it takes more.
    dest.reserve(qMin(source.size() * 4 + InflateBlock, maxUnpacked + InflateBlock));
    // used counts the bytes produced so far. dest is grown one block ahead of each inflate call.
    qsizetype used = 0;
    for (;;) {
        if (used + InflateBlock > dest.capacity())
            dest.reserve(qMin(dest.capacity() * 2, maxUnpacked + InflateBlock));
        dest.resize(used + InflateBlock);
        stream.next_out = reinterpret_cast<Bytef *>(dest.data() + used);
        stream.avail_out = uInt(InflateBlock);
        code = inflate(&stream, Z_NO_FLUSH);
        // avail_out is what zlib left unfilled of this block, so this adds the bytes just written.
        used += InflateBlock - qsizetype(stream.avail_out);
        if (code == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means no progress this round. The early-end test below decides whether
        // that is fatal.
        if (code != Z_OK && code != Z_BUF_ERROR) {
            const QString message = zlibMessage(stream, code);
            inflateEnd(&stream);
            throw Error(message);
        }
        if (used > maxUnpacked) {
            inflateEnd(&stream);
            throw UnpackLimitError(beyondMessage(maxUnpacked));
        }
        // No progress with input left to read means the stream ended before its end marker.
        if (stream.avail_out != 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            throw Error(QStringLiteral("Packed data ends early"));
        }
    }
    inflateEnd(&stream);
    // The last block can also pass the limit. A stream ending one byte beyond it is refused here.
    if (used > maxUnpacked)
        throw UnpackLimitError(beyondMessage(maxUnpacked));
    // Drops the unfilled tail of the last block.
    dest.truncate(used);
    return dest;
}

} // namespace

QByteArray ZipStream(const QByteArray &source, bool compress, qsizetype maxUnpacked)
{
    return compress ? deflateAll(source) : inflateAll(source, maxUnpacked);
}

QByteArray ZipString(const QByteArray &s, bool compress, qsizetype maxUnpacked)
{
    // Unpacking starts from Base64 text and packing from raw bytes. Either way, empty input
    // returns empty without calling zlib.
    const QByteArray text = compress ? s : DecodeBase64(s);
    if (text.isEmpty())
        return {};
    const QByteArray output = ZipStream(text, compress, maxUnpacked);
    return compress ? EncodeBase64(output) : output;
}

QString UnpackReply(const QString &reply, qsizetype maxUnpacked)
{
    return Gbk::decode(UnpackReplyBytes(reply, maxUnpacked));
}

QByteArray UnpackReplyBytes(const QString &reply, qsizetype maxUnpacked)
{
    // Base64 is ASCII; a character beyond Latin-1 would otherwise turn into "?" and be
    // reported under the wrong code.
    if (reply.size() % 4 == 0) {
        for (const QChar c : reply) {
            if (c.unicode() > 0xFF)
                throw Error(QStringLiteral("#%1: Invalid char in Base64").arg(c.unicode()));
        }
    }
    // After the screen, toLatin1 loses no characters of such a reply.
    return ZipString(reply.toLatin1(), false, maxUnpacked);
}
