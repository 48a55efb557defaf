#pragma once

#include <QString>
#include <QStringList>

// One line of the report-list reply: id|title|type|date|writer|code|rating|guessindex.
struct ReportRecord
{
    QString id;
    QString title;
    QString type;
    QString date;
    QString writer;
    QString code;
    QString rating;
    QString guessindex;
};

// A report-list reply: a status line, a message, the page and the page count, then the rows.
constexpr qsizetype ReportHeaderLines = 4;
// The rows a report page asks for.
constexpr int ReportPageRows = 40;
// The longest text a list cell shows of the service's answer; longer texts are cut.
constexpr qsizetype MaxCellLength = 255;

// Reads a record line with the reply splitting rule; false when it has fewer than seven
// fields (the record is then left as it was). The title loses its "(其它)"-style endings.
bool readReportRecord(const QString &line, ReportRecord &record);

// The title without every "(其它)", "(其他)", "（其它）" and "（其他）".
QString withoutOtherMarks(QString title);

// Removes "/", "\", '"', "?", "*", ":", "<", ">", "|" and blanks from a file name.
QString CleanFileName(const QString &name);

// The downloaded file of a report: AppPath + "download/" + the cleaned title.type. Empty when
// the cleaned name is no file name (empty, or dots only).
QString reportFileName(const QString &title, const QString &type);
QString reportFilePath(const QString &title, const QString &type);
QString downloadFolder();

// The viewer for a report file, chosen by its extension in any letter case: the PDF viewer for
// ".pdf", the document viewer for ".doc", ".docx", ".rtf" and ".txt"; empty for any other
// type, which no viewer is known for.
QString viewerProgram(const QString &filePath);

// The entries of a class-list file ("writer.ini", "trade.ini"): code page 936 text, one entry
// a line, each trimmed, empty lines skipped. False when the file cannot be read.
bool readClassListFile(const QString &path, QStringList &entries);
