#pragma once

#include <QString>

// State of the report list, shared by the report browser and the column sort of the report,
// forecast and ranking lists.
extern int CurReportKind;    // category of the listed reports (0 before the first load)
extern int CurPage;          // page shown, from 1
extern int PageCount;        // pages of the current condition
extern QString CurWhere;     // the category's condition
extern QString FilterWhere;  // the filter list's condition, added to CurWhere
extern int SortColumn;       // the last clicked column
extern bool SortAscending;   // direction of the next column sort; starts descending
