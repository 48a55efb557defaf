#pragma once

#include <QIcon>
#include <QString>

struct ReportRecord;
class QTreeWidget;
class QTreeWidgetItem;

// Report rows in the list views: a caption (column 0), sub-items (the following columns) and
// two hidden columns at the end with the report's type and id. Each row carries the number of
// its picture (3: downloaded) and of its state picture (1: PDF, 2: Word, 0: the star of the
// class list), drawn together in its first cell.
namespace ReportRows {

// The texts of a report row's two action cells.
inline const QString PreviewText = QStringLiteral("点击预览");
inline const QString ReadText = QStringLiteral("点击阅读");

inline constexpr int NoImage = -1;
inline constexpr int StarImage = 0;
inline constexpr int PdfImage = 1;
inline constexpr int DocImage = 2;
inline constexpr int DownloadedImage = 3;

// One of the four pictures (24 by 24): star, PDF document, Word document, download arrow.
QPixmap picture(int index);

int imageIndex(const QTreeWidgetItem *row);
int stateIndex(const QTreeWidgetItem *row);
void setImages(QTreeWidgetItem *row, int stateIndex, int imageIndex);

// State picture of a report type: PDF for "pdf", Word for "doc" (any letter case), else none.
int stateIndexOfType(const QString &type);

// Hidden type and id of a report row, its last two values; its title (the caption in a row of
// fewer than six visible values, sub-item 1 otherwise). Read from the row itself, whatever
// the layout of the list that holds it.
QString type(const QTreeWidgetItem *row);
QString id(const QTreeWidgetItem *row);
QString title(const QTreeWidgetItem *row);
int visibleColumns(const QTreeWidget *list);

// Sets up the columns (captions and widths) plus the two hidden ones.
void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &columns);

// "点击预览" and "点击阅读" cells are shown in bold blue.
void styleActionCells(QTreeWidgetItem *row);

// A report row of the record: the visible cells, then its type and id in the hidden columns,
// its action cells styled, the download arrow when its file is in the download folder and the
// state picture of its type.
QTreeWidgetItem *newReportRow(const QStringList &cells, const ReportRecord &record);

// A copy of a row with all its texts and pictures.
QTreeWidgetItem *copyRow(const QTreeWidgetItem *row);

// The only selected row, or nullptr when none or several are selected.
QTreeWidgetItem *singleSelectedRow(const QTreeWidget *list);

} // namespace ReportRows
