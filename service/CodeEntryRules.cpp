/*
 * Small stateless rules behind the stock-code boxes. Byte lengths from Gbk::byteLength decide when
 * a search starts, fixed positions in a suggestion line pick what each box receives, and the
 * selection index and Hong Kong prefix follow simple cases.
 */
#include "CodeEntryRules.h"

#include "platform/Gbk.h"

namespace CodeEntryRules {

bool StartsMainSearch(const QString &text)
{
    const qsizetype bytes = Gbk::byteLength(text);
    // Two Chinese characters count four bytes and start a search; one counts two and does not.
    return bytes > 2 && bytes < 7;
}

bool StartsHongKongSearch(const QString &text)
{
    return !text.isEmpty() && Gbk::byteLength(text) < 5;
}

QString SuggestionLine(const TCodeRecord &record)
{
    return record.simcode + u' ' + record.code + u' ' + record.name;
}

QString TextForBox(const QString &line, CodeBox box)
{
    switch (box) {
    case CodeBox::SearchKey:
        return line.left(6) + u' ';
    case CodeBox::HqStockCode:
        // With a six-character simcode the code starts at position 7, after the blank, and is at
        // most 8 characters long.
        return line.mid(7, 8);
    case CodeBox::CodeInput:
        return QStringLiteral("HKHK") + line.left(4);
    }
    return {};
}

int SelectionAfterKey(int selected, int count, bool down)
{
    // An index out of range, -1 among them, comes back unchanged.
    if (selected < 0 || selected >= count)
        return selected;
    if (down)
        return selected < count - 1 ? selected + 1 : selected;
    return selected > 0 ? selected - 1 : selected;
}

QString WithHongKongPrefix(const QString &text)
{
    const QString lower = text.toLower();
    // "0005" becomes "HKHK0005", "hk0005" becomes "HKhk0005", and "HKHK0005" stays as it is.
    if (!lower.contains(QLatin1String("hk")))
        return QStringLiteral("HKHK") + text;
    if (!lower.contains(QLatin1String("hkhk")))
        return QStringLiteral("HK") + text;
    return text;
}

QString TextForMyStockLine(const QString &comboText)
{
    return comboText.left(6) + QStringLiteral("  ");
}

} // namespace CodeEntryRules
