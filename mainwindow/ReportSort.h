#pragma once

#include <QString>

class QTreeWidgetItem;

// The comparison of the column sort shared by the report list and the lists of the forecast
// and ranking pages (ReportColumnSort.h).

// Compares two cell texts: numbers (after removing every "%") by their difference in
// thousandths, rounded half to even, so values closer than 0.0005 are equal; other texts by
// their code page 936 bytes with a to z taken as capitals. Negative when a sorts first.
int ContentListCompare(const QString &a, const QString &b, bool ascending);

// The text of a column of a row: its caption for column 0, the sub-item column - 1 otherwise.
QString rowText(const QTreeWidgetItem *row, int column);
