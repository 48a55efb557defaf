/*
 * The shared report-list state, zero or empty at program start.
 */
#include "ReportState.h"

int CurReportKind = 0;
int CurPage = 0;
int PageCount = 0;
QString CurWhere;
QString FilterWhere;
int SortColumn = 0;
bool SortAscending = false;
