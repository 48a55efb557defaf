#include "BoxText.h"

#include "MessageBox.h"
#include "service/ReplyText.h"

#include <QFont>
#include <QStringList>
#include <QTextLayout>

namespace BoxText {
namespace {

// Drops the spaces and line ends that a wrapped line carries at its end.
QString withoutTrailingBreaks(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

// The line after which the text was cut: its last character gives way to an ellipsis, so that
// the line keeps its width.
QString withCutMark(QString line)
{
    if (!line.isEmpty())
        line.chop(line.size() > 1 && line.back().isLowSurrogate() ? 2 : 1);
    return line + QChar(0x2026);
}

// The layout reads its own line separator as a hard line end.
QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    return text.replace(u'\n', QChar::LineSeparator).replace(u'\r', QChar::LineSeparator);
}

} // namespace

QString fitted(const QString &text, const QFont &font)
{
    const QString bounded = BoundedText(text, MessageBox::MaxTextLength);
    const QString separated = withLineSeparators(bounded);
    QTextLayout layout(separated, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    bool cut = false;
    bool wrapped = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(LineWidth);
        if (lines.size() == MaxLines) {
            cut = true;
            break;
        }
        const qsizetype end = line.textStart() + line.textLength();
        // A line that ends anywhere but at a line end of the text, or at its end, was wrapped.
        if (end < separated.size() && separated.at(end - 1) != QChar::LineSeparator)
            wrapped = true;
        lines.append(withoutTrailingBreaks(separated.mid(line.textStart(), line.textLength())));
    }
    layout.endLayout();
    if (!cut && !wrapped)
        return bounded;
    if (cut && !lines.isEmpty())
        lines.last() = withCutMark(lines.last());
    return BoundedText(lines.join(u'\n'), MessageBox::MaxTextLength);
}

} // namespace BoxText
