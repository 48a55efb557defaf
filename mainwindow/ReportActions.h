#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;

// Opening and previewing a report row of any report list (the rows of ReportRows.h).

// Access check and content request of a report. True for a text or file report (and for an
// unrecognised content reply, with an empty answer). The answer holds for a refusal the
// status and the service's message; for a text report "OK", "TEXT" and the reply's lines 2
// to 5; for a file report "OK", "FILE" and lines 2 to 6, entry 6 being the address.
bool FetchArticleContent(const QString &id, QStringList &answer);

// Open: the downloaded file with its viewer, or fetch and download it first.
void ContentListDblClick(QTreeWidget *list);
// Preview: the report's summary in the summary window.
void showScrib(QTreeWidget *list);

// Starts the viewer for a report file with the file's path as its one argument; for a type that
// no viewer is known for, or a viewer that cannot start or fails at once, tells the user that
// the file is saved in the download folder.
void startViewer(const QString &filePath);
