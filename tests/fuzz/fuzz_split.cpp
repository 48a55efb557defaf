// The reply splitting: lines, fields, rows and values of the service's reply texts.

#include "FuzzCheck.h"
#include "service/ReplyText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringList>

namespace {

bool isDropped(QChar c, const QString &separators)
{
    return c == u' ' || c == u'\r' || c == u'\n' || separators.contains(c);
}

// The items, in order, with only blanks, line ends and separators between and around them:
// splitting loses nothing else of the text.
void checkCovers(const QString &separators, const QString &text, const QStringList &items)
{
    qsizetype at = 0;
    for (const QString &item : items) {
        FUZZ_CHECK(!item.isEmpty());
        FUZZ_CHECK(item.front() != u' ' && item.front() != u'\r' && item.front() != u'\n');
        const qsizetype found = text.indexOf(item, at);
        FUZZ_CHECK(found >= 0);
        for (qsizetype i = at; i < found; ++i)
            FUZZ_CHECK(isDropped(text.at(i), separators));
        at = found + item.size();
        // An item ends at a separator, a line end or the end of the text.
        FUZZ_CHECK(at == text.size() || text.at(at) == u'\r' || text.at(at) == u'\n'
                   || separators.contains(text.at(at)));
    }
    for (qsizetype i = at; i < text.size(); ++i)
        FUZZ_CHECK(isDropped(text.at(i), separators));
}

// Items that hold no separator, quote or line end and do not start with a blank come back
// whole from the text they are joined into.
void checkJoinThenSplit(const QString &separator, const QStringList &pieces)
{
    QStringList items;
    for (QString piece : pieces) {
        for (const QChar c : {separator.at(0), QChar(u'\r'), QChar(u'\n'), QChar(u'"'), QChar(u'\'')})
            piece.remove(c);
        while (piece.startsWith(u' '))
            piece.remove(0, 1);
        if (!piece.isEmpty())
            items.append(piece);
    }
    QStringList back;
    SplitText(separator, items.join(separator), back);
    FUZZ_CHECK(back == items);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QString separator = QString(QChar(u"\r|^,"[input.ConsumeIntegralInRange(0, 3)]));
    const QString text = QString::fromUtf8(fuzzBytes(data, size));

    const QStringList lines = SplitLines(text);
    checkCovers(QStringLiteral("\r"), text, lines);
    for (const QString &line : lines) {
        checkCovers(QStringLiteral("|"), line, SplitFields(line));
        QStringList rows;
        SplitText(QStringLiteral("^"), line, rows);
        checkCovers(QStringLiteral("^"), line, rows);
        checkCovers(QStringLiteral(","), line, SplitValues(line));
    }

    // Plain lines joined by LF are the text with CR LF and CR made LF, less one final line end.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (normalised.endsWith(u'\n'))
        normalised.chop(1);
    FUZZ_CHECK(SplitPlainLines(text).join(u'\n') == normalised);

    checkJoinThenSplit(separator, QString::fromUtf8(fuzzBytes(data, size)).split(u'\x1f'));
    return 0;
}
