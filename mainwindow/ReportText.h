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

// The longest name of a downloaded file, in bytes of the file system's encoding: the file
// system's 255, less the ".XXXXXX" that the download's temporary file beside it may add.
constexpr qsizetype MaxFileNameBytes = 255 - 7;

// The name a download is stored under: cleaned (CleanFileName), then, when longer than
// MaxFileNameBytes, cut on a character boundary before the extension (from the last dot), which
// stays whole. Empty when it is no file name (empty, dots only, or an extension that leaves no
// room for the first character before it).
QString downloadFileName(const QString &name);

// The downloaded file of a report: AppPath + "download/" + downloadFileName(title.type). Empty
// when that is no file name. The open and the download picture of a row both use it.
QString reportFileName(const QString &title, const QString &type);
QString reportFilePath(const QString &title, const QString &type);
QString downloadFolder();

// The viewer for a report file, chosen by its extension in any letter case: the PDF viewer for
// ".pdf", the document viewer for ".doc", ".docx", ".rtf", ".txt", ".xls", ".xlsx", ".ppt" and
// ".pptx"; empty for any other type, which no viewer is known for.
QString viewerProgram(const QString &filePath);

// The entries of a class-list file ("writer.ini", "trade.ini"): code page 936 text, one entry
// a line, each trimmed, empty lines skipped. False when the file cannot be read, as when it is
// no regular file (read without ever blocking).
bool readClassListFile(const QString &path, QStringList &entries);
