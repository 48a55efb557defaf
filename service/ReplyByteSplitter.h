#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Splits the code page 936 bytes of a reply into the items that SplitTextViews finds in the
// decoded text, without decoding it, so that a long reply can be counted and bounded before
// any text or list is built: blanks and line ends before an item are passed over, an item
// ends at the separator or a line end outside quotes, and an empty item is dropped. A
// separator byte that is the second byte of a double-byte character is no separator, as it
// is none in the text.
class ReplyByteSplitter
{
public:
    // `separator` is an ASCII character other than a blank, a line end or a quote.
    ReplyByteSplitter(QByteArrayView bytes, char separator);

    // The next item; none after the last.
    std::optional<QByteArrayView> next();
    // Starts again from the first item.
    void restart() { m_at = 0; }

    // The text of an item of these bytes, as decoding the whole bytes gives it.
    QString text(QByteArrayView item) const;

private:
    qsizetype itemEnd(qsizetype start) const;

    QByteArrayView m_bytes;
    char m_separator;
    qsizetype m_at = 0;
};
