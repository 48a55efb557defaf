#pragma once

#include "ReportState.h"

class QTreeWidget;

// The column sort of the report list, shared by the lists of the forecast and ranking pages.
// SortColumn is the last clicked column; SortAscending the direction of the next sort, which
// starts descending and flips after every click, whatever list is clicked (ReportState).

// A click on a column header: sort the list by that column (ContentListCompare), then flip
// the direction. Only the clicked list is reordered.
void ContentListColumnClick(QTreeWidget *list, int column);
