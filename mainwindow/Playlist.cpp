/*
 * Turns a fetched channel answer into the addresses to play. detect sniffs the bytes for an ASX
 * root, a PLS section, an M3U header or plain text. entries then hands the data to the matching
 * parser, or for media data returns the fetched address itself. Every parser passes its raw
 * references through addEntry, which trims them, resolves them against the playlist address and
 * keeps only valid http and https URLs. Text is decoded as UTF-8 with a leading byte order mark
 * dropped. Only the ASX parser throws, when its XML cannot be read.
 */
#include "Playlist.h"

#include "platform/Error.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

QByteArray withoutByteOrderMark(const QByteArray &data)
{
    // Strips the three-byte UTF-8 byte order mark, so that both detection and the XML reader see
    // the real first character.
    return data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
}

QString decoded(const QByteArray &data)
{
    return QString::fromUtf8(withoutByteOrderMark(data));
}

// Plain text has no NUL bytes and next to no control characters besides line breaks and
// tabs; media files are full of both.
bool looksLikeText(const QByteArray &data)
{
    // Only the first 4096 bytes are judged, so a large file costs no more than a small one.
    const QByteArray head = data.left(4096);
    qsizetype controls = 0;
    for (const char c : head) {
        if (c == '\0')
            return false;
        if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t')
            ++controls;
    }
    // Text when at most one byte in twenty is a control character. A full 4096-byte head may hold
    // 204 of them; 205 makes it media.
    return controls * 20 <= head.size();
}

QStringList textLines(const QByteArray &data)
{
    // CRLF comes first in the alternation, so a Windows line break is not split into an extra
    // empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return decoded(data).split(lineBreak);
}

} // namespace

Playlist::Format Playlist::detect(const QByteArray &data)
{
    // Trimmed and lower-cased so that "  <ASX" or "[Playlist]" also match; only 256 bytes are
    // inspected for the prefixes.
    const QByteArray head = withoutByteOrderMark(data).left(256).trimmed().toLower();
    // An XML declaration may come before the root; in that case "<asx" must appear somewhere in
    // the first 1024 bytes.
    if (head.startsWith("<asx") || (head.startsWith("<?xml") && withoutByteOrderMark(data).left(1024).toLower().contains("<asx")))
        return Format::Asx;
    if (head.startsWith("[playlist]"))
        return Format::Pls;
    // The order matters: ASX and PLS files are also plain text, so the text test comes last.
    // "#extm3u" is accepted even when looksLikeText would reject the data.
    if (head.startsWith("#extm3u") || looksLikeText(data))
        return Format::M3u;
    return Format::Media;
}

QList<QUrl> Playlist::entries(const QByteArray &data, const QUrl &playlistAddress)
{
    switch (detect(data)) {
    case Format::Asx:
        return asxEntries(data, playlistAddress);
    case Format::Pls:
        return plsEntries(data, playlistAddress);
    case Format::M3u:
        return m3uEntries(data, playlistAddress);
    case Format::Media:
        break;
    }
    // Media data: the one entry is the address that was fetched.
    return {playlistAddress};
}

void Playlist::addEntry(QList<QUrl> &entries, const QString &reference, const QUrl &base)
{
    const QString trimmed = reference.trimmed();
    if (trimmed.isEmpty())
        return;
    // A relative reference "b.wmv" against a base ending ".../a/list.asx" gives ".../a/b.wmv"; an
    // absolute reference replaces the base.
    const QUrl url = base.resolved(QUrl(trimmed));
    const QString scheme = url.scheme().toLower();
    // Any other scheme (file, mms) and any invalid URL is dropped silently, so a playlist with
    // only such lines yields an empty list.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        entries.append(url);
}

// ASX: <asx><entry><ref href="..."/></entry>...</asx>, element and attribute names in any
// case; an entry with several refs lists alternatives of one clip, so only its first counts.
QList<QUrl> Playlist::asxEntries(const QByteArray &data, const QUrl &base)
{
    QList<QUrl> result;
    QXmlStreamReader xml(withoutByteOrderMark(data));
    // A ref outside any entry element is ignored.
    bool inEntry = false;
    bool entryHasRef = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString name = xml.name().toString().toLower();
        if (xml.isStartElement()) {
            if (name == QLatin1String("entry")) {
                inEntry = true;
                entryHasRef = false;
            } else if (name == QLatin1String("ref") && inEntry && !entryHasRef) {
                // entryHasRef is set even when addEntry drops the address, so a rejected first ref
                // still hides the entry's later refs.
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    if (attribute.name().toString().toLower() == QLatin1String("href")) {
                        addEntry(result, attribute.value().toString(), base);
                        entryHasRef = true;
                    }
                }
            }
        } else if (xml.isEndElement() && name == QLatin1String("entry")) {
            inEntry = false;
        }
    }
    // Checked only after the loop: entries read before the broken part are lost with the throw.
    if (xml.hasError())
        throw Error(QStringLiteral("播放列表格式错误: %1").arg(xml.errorString()));
    return result;
}

// M3U: one address a line; lines starting with "#" are comments or extended information.
QList<QUrl> Playlist::m3uEntries(const QByteArray &data, const QUrl &base)
{
    QList<QUrl> result;
    for (const QString &line : textLines(data)) {
        // Leading spaces before "#" still make a comment line; blank lines pass here and addEntry
        // drops them.
        if (!line.trimmed().startsWith(u'#'))
            addEntry(result, line, base);
    }
    return result;
}

// PLS: "FileN=address" keys of the [playlist] section, played in the order of N.
QList<QUrl> Playlist::plsEntries(const QByteArray &data, const QUrl &base)
{
    // "File2 = a.mp3" captures 2 and " a.mp3"; the leading space is trimmed later by addEntry.
    // Title, Length and NumberOfEntries keys do not match.
    static const QRegularExpression fileKey(QStringLiteral("^\\s*file(\\d+)\\s*=(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The map keeps its keys sorted, so File10 plays after File2 whatever the line order. A
    // repeated number keeps the last line's address, and a number too large for qlonglong becomes
    // key 0.
    QMap<qlonglong, QString> files;
    for (const QString &line : textLines(data)) {
        const QRegularExpressionMatch match = fileKey.match(line);
        if (match.hasMatch())
            files.insert(match.captured(1).toLongLong(), match.captured(2));
    }
    QList<QUrl> result;
    for (const QString &reference : std::as_const(files))
        addEntry(result, reference, base);
    return result;
}
