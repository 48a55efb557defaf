/*
 * Splits reply text for the service readers. Every quoted split goes through SplitTextViews, which
 * walks the text once with itemEnd and yields views. The QStringList forms copy those views into
 * strings. Plain lines, status checks, bounding and ASCII case changes are separate helpers that
 * do no quoting.
 */
#include "ReplyText.h"

namespace {

const QChar Cr = u'\r';
const QChar Lf = u'\n';
const QChar Blank = u' ';

bool isLineEnd(QChar c)
{
    return c == Cr || c == Lf;
}

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

// Index of the end of the item that starts at start: the first separator, CR or LF outside
// quotes, or the end of the text.
qsizetype itemEnd(QStringView separators, QStringView text, qsizetype start)
{
    // Replies run to megabytes: one separator (the usual case) is tested without a search.
    const char16_t single = separators.size() == 1 ? separators.front().unicode() : 0;
    const qsizetype size = text.size();
    const QChar *data = text.data();
    qsizetype i = start;
    while (i < size) {
        const QChar c = data[i];
        if (isQuote(c)) {
            // A quoted stretch runs to the next same quote, or to the end of the text.
            const qsizetype close = text.indexOf(c, i + 1);
            // An unclosed quote swallows the rest of the text into one item, separators and line
            // ends included.
            i = close < 0 ? size : close + 1;
            continue;
        }
        // With several separators, single is 0 and the separator list is searched for each
        // character.
        if (isLineEnd(c) || (single ? c.unicode() == single : separators.contains(c)))
            break;
        ++i;
    }
    return i;
}

} // namespace

void SplitText(const QString &separators, const QString &text, QStringList &items)
{
    QList<QStringView> views;
    SplitTextViews(separators, text, views);
    items.reserve(items.size() + views.size());
    for (const QStringView item : views)
        items.append(item.toString());
}

void SplitTextViews(QStringView separators, QStringView text, QList<QStringView> &items, qsizetype maxItems)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && (maxItems < 0 || items.size() < maxItems)) {
        while (i < size && (text.at(i) == Blank || isLineEnd(text.at(i))))
            ++i;
        const qsizetype end = itemEnd(separators, text, i);
        if (end > i)
            items.append(text.mid(i, end - i));
        // When an item ends at a CR, the LF of a CR LF pair is passed over as a leading line end
        // of the next item.
        i = end + 1;  // pass over the separator
    }
}

QStringList SplitLines(const QString &reply)
{
    QStringList items;
    SplitText(QString(Cr), reply, items);
    return items;
}

QStringList SplitLines(const QString &reply, qsizetype maxLines)
{
    QList<QStringView> views;
    // A negative maxLines is made 0, so it gives no lines rather than the unbounded split.
    SplitTextViews(QString(Cr), reply, views, qMax(maxLines, qsizetype(0)));
    QStringList items;
    items.reserve(views.size());
    for (const QStringView line : views)
        items.append(line.toString());
    return items;
}

QString BoundedText(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength < 1)
        return {};
    // One character is kept for the ellipsis: "abcdefg" with maxLength 5 gives "abcd…". A high
    // surrogate left at the cut is dropped too, giving one character fewer.
    qsizetype keep = maxLength - 1;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

QStringList SplitFields(const QString &line)
{
    QStringList items;
    SplitText(QStringLiteral("|"), line, items);
    return items;
}

QStringList SplitValues(const QString &text)
{
    QStringList items;
    SplitText(QStringLiteral(","), text, items);
    return items;
}

QStringList SplitPlainLines(const QString &text)
{
    // Each pass takes at least one character, so the text's length never cuts the split short. A
    // final line end adds no empty line, and an empty text gives no lines.
    return SplitPlainLines(text, text.size());
}

QStringList SplitPlainLines(const QString &text, qsizetype maxLines)
{
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && lines.size() < maxLines) {
        const qsizetype start = i;
        while (i < size && !isLineEnd(text.at(i)))
            ++i;
        lines.append(text.mid(start, i - start));
        if (i < size && text.at(i) == Cr)
            ++i;
        if (i < size && text.at(i) == Lf)
            ++i;
    }
    return lines;
}

bool IsStatus(const QString &line, const QString &status)
{
    // Only the line is upper-cased, so status must be given in capitals to ever match.
    return AsciiUpper(line) == status;
}

QString AsciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

QString AsciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return out;
}
