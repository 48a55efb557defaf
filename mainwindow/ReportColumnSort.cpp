/*
 * Sorts a list's top-level rows by one column: takes them all out, stable-sorts them through
 * ContentListCompare in the shared direction, puts them back, then flips that direction.
 */
#include "ReportColumnSort.h"

#include "ReportSort.h"

#include <QTreeWidget>

#include <algorithm>

void ContentListColumnClick(QTreeWidget *list, int column)
{
    SortColumn = column;
    QList<QTreeWidgetItem *> rows;
    while (list->topLevelItemCount() > 0)
        rows.append(list->takeTopLevelItem(0));
    const bool ascending = SortAscending;
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return ContentListCompare(rowText(a, column), rowText(b, column), ascending) < 0;
    });
    list->addTopLevelItems(rows);
    SortAscending = !SortAscending;
}
