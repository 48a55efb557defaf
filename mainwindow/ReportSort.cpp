/*
 * Compares cell texts for the column sort. ContentListCompare removes every "%" and, when both
 * texts pass TFun::IsFloat, compares them as numbers in compareNumbers. Otherwise compareTexts
 * compares their code page 936 bytes with ASCII letters raised to capitals, and the arguments are
 * swapped for a descending sort.
 */
#include "ReportSort.h"

#include "platform/Gbk.h"
#include "service/myFun.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

int compareNumbers(long double a, long double b, bool ascending)
{
    // For a = 2.5 and b = 1 the difference is 1500 ascending and -1500 descending.
    const long double difference = ascending ? 1000.0L * a - 1000.0L * b : 1000.0L * b - 1000.0L * a;
    // Round half to even, then keep the low 32 bits, as an integer result of the comparison.
    const long double rounded = std::nearbyint(difference);
    const long double limit = 9.2e18L;
    // The clamp keeps the conversion to qint64 defined for huge or infinite differences.
    const qint64 whole = static_cast<qint64>(std::clamp(rounded, -limit, limit));
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(whole)));
}

int compareTexts(const QString &a, const QString &b)
{
    const QByteArray x = Gbk::encode(a.trimmed());
    const QByteArray y = Gbk::encode(b.trimmed());
    const qsizetype common = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < common; ++i) {
        auto upper = [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            // Only ASCII a to z are raised; the double-byte bytes from 0x80 up are compared
            // unchanged.
            return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
        };
        const int difference = upper(x.at(i)) - upper(y.at(i));
        if (difference != 0)
            return difference;
    }
    // When one text is a prefix of the other, the shorter sorts first: "AB" against "abc" gives
    // -1.
    return static_cast<int>(x.size() - y.size());
}

} // namespace

int ContentListCompare(const QString &a, const QString &b, bool ascending)
{
    QString first = a;
    QString second = b;
    first.remove(u'%');
    second.remove(u'%');
    if (TFun::IsFloat(first) && TFun::IsFloat(second)) {
        return compareNumbers(first.trimmed().toDouble(), second.trimmed().toDouble(), ascending);
    }
    return ascending ? compareTexts(first, second) : compareTexts(second, first);
}

QString rowText(const QTreeWidgetItem *row, int column)
{
    // A null row reads as empty text.
    return row ? row->text(column) : QString();
}
