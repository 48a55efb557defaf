/*
 * Feeds head and then copies of a block of unit through one deflate stream at fastest level. Only
 * the block and the compressed bytes are held, never the whole text; the result is Base64.
 */
#include "PackedRepeat.h"

#include <zlib.h>

QByteArray packedRepeat(const QByteArray &head, const QByteArray &unit, qint64 total)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return {};
    QByteArray block;
    // Whole units are added until the block reaches 1 MiB; for example, a 10-byte unit gives
    // 104,858 copies, or 1,048,580 bytes.
    while (!unit.isEmpty() && block.size() < 1024 * 1024)
        block += unit;
    QByteArray packed;
    QByteArray out(64 * 1024, '\0');
    auto feed = [&](const QByteArray &bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            packed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    // The last piece is cut to what is left, so head plus repeats total exactly total bytes. An
    // empty unit skips the loop, as packed() relies on.
    for (qint64 left = block.isEmpty() ? 0 : total - head.size(); left > 0; left -= block.size())
        feed(left >= block.size() ? block : block.left(left), Z_NO_FLUSH);
    feed(QByteArray(), Z_FINISH);
    deflateEnd(&stream);
    return packed.toBase64();
}

QByteArray packed(const QByteArray &text)
{
    return packedRepeat(text, QByteArray(), text.size());
}
