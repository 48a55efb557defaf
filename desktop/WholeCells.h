#pragma once

#include <QList>
#include <QPair>
#include <QStringList>

class QAbstractItemView;
class QTreeView;

// Figures that show whole: a list cell that holds a number, a date or a code is never elided,
// whatever font and skin the client runs with. Its column is sized from the widest value that
// the cell's format allows, measured the way the view lays the cell out; text cells (titles,
// authors, names) keep their widths and may still be cut at their column's end.
namespace WholeCells {

// The widest values of the formats the lists show. Digits of one font may differ in width, so
// each holds a few of the widest candidates.
inline const QStringList Prices{QStringLiteral("12347.40"), QStringLiteral("88888.88"), QStringLiteral("-9999.99")};
inline const QStringList Percents{QStringLiteral("-100.00%"), QStringLiteral("1000.00%"), QStringLiteral("8888.88%")};
inline const QStringList Dates{QStringLiteral("2026-12-11"), QStringLiteral("2088-08-28")};
inline const QStringList Counts{QStringLiteral("9999"), QStringLiteral("8888")};
inline const QStringList ShortCodes{QStringLiteral("600000"), QStringLiteral("888888"), QStringLiteral("HK0001")};
inline const QStringList FullCodes{QStringLiteral("SH600000"), QStringLiteral("SZ399001"), QStringLiteral("HKHK0700"),
                                   QStringLiteral("HK00700"), QStringLiteral("SZ888888")};
inline const QStringList RatingCounts{QStringLiteral("买:99 观:99 卖:99"), QStringLiteral("买:88 观:88 卖:88")};

// The width a cell of the view needs to show text without eliding it: the text in the view's
// font plus the item margins of the view's style and skin; withIcon adds the view's icon and
// its spacing, for a first column whose rows carry pictures.
int cellWidth(const QAbstractItemView *view, const QString &text, bool withIcon = false);

// Widens the column so that every one of the values shows whole; never narrows it.
void fitColumn(QTreeView *view, int column, const QStringList &widest, bool withIcon = false);

// fitColumn for several columns: each pair is a column and the widest values of its format.
void fitColumns(QTreeView *view, const QList<QPair<int, QStringList>> &columns);

} // namespace WholeCells
