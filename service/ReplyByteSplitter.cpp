#include "service/ReplyByteSplitter.h"

#include "platform/Gbk.h"

#include <cstring>

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

// A lead byte without its second byte: decoded alone, the decoder would keep it back for the
// byte to come; in the middle of a text it is a character of its own.
bool endsWithLoneLead(QByteArrayView item)
{
    const auto last = item.isEmpty() ? 0 : static_cast<unsigned char>(item.back());
    if (last < 0x81 || last == 0xFF)
        return false;
    qsizetype at = 0;
    while (at + 1 < item.size())
        at += Gbk::characterBytes(item, at);
    return at == item.size() - 1;
}

} // namespace

ReplyByteSplitter::ReplyByteSplitter(QByteArrayView bytes, char separator)
    : m_bytes(bytes)
    , m_separator(separator)
{
}

qsizetype ReplyByteSplitter::itemEnd(qsizetype start) const
{
    const qsizetype size = m_bytes.size();
    const char *data = m_bytes.data();
    qsizetype i = start;
    while (i < size) {
        const char c = data[i];
        if (isQuote(c)) {
            // A quoted stretch runs to the next same quote, or to the end. A quote byte is
            // never the second byte of a character, so any one found closes it.
            const void *close = std::memchr(data + i + 1, c, size_t(size - i - 1));
            i = close ? static_cast<const char *>(close) - data + 1 : size;
            continue;
        }
        if (c == m_separator || isLineEnd(c))
            break;
        i += static_cast<unsigned char>(c) < 0x81 ? 1 : Gbk::characterBytes(m_bytes, i);
    }
    return i;
}

std::optional<QByteArrayView> ReplyByteSplitter::next()
{
    const qsizetype size = m_bytes.size();
    while (m_at < size) {
        while (m_at < size && (m_bytes[m_at] == ' ' || isLineEnd(m_bytes[m_at])))
            ++m_at;
        const qsizetype start = m_at;
        qsizetype end = itemEnd(start);
        m_at = end + 1;   // past the separator
        // The decoder keeps back a lead byte that ends the bytes: it is no character of the text.
        if (end == size && endsWithLoneLead(m_bytes.sliced(start, end - start)))
            --end;
        if (end > start)
            return m_bytes.sliced(start, end - start);
    }
    return std::nullopt;
}

QString ReplyByteSplitter::text(QByteArrayView item) const
{
    if (!endsWithLoneLead(item))
        return Gbk::decode(item);
    // Followed by a line end in the bytes, the lead byte is a character of its own: decoded
    // with a byte after it that joins no character.
    return Gbk::decode(item.toByteArray() + ' ').chopped(1);
}
