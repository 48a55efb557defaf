#pragma once

// The service's reply texts: splitting them into lines, fields, rows and values, reading a
// status line, and cutting service text to what a cell, a label or a message box can show.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Every split skips leading blanks (and CR/LF) before an item, drops empty items, and keeps
// text between matching single or double quotes together (the quotes stay in the item); CR and
// LF always end an item outside quotes.
void SplitText(const QString &separators, const QString &text, QStringList &items);
// The same split, giving views into the text (which must outlive them), for long replies.
// Stops once `items` holds maxItems (a negative maxItems: no bound), so that a reader that can
// use only the first items never walks the rest of a long text.
void SplitTextViews(QStringView separators, QStringView text, QList<QStringView> &items, qsizetype maxItems = -1);

QStringList SplitLines(const QString &reply);    // separator CR (and LF)
// The first maxLines lines only: a reader that can use no more never builds the rest.
QStringList SplitLines(const QString &reply, qsizetype maxLines);
QStringList SplitFields(const QString &line);    // separator "|"
QStringList SplitValues(const QString &text);    // separator ","
// Plain lines, ending at CR, LF or CR LF; empty lines kept, nothing skipped, no quoting.
QStringList SplitPlainLines(const QString &text);
// The first maxLines plain lines only.
QStringList SplitPlainLines(const QString &text, qsizetype maxLines);

// True when the status line equals status ("OK", "FAIL", "QUERY", "TEXT", "FILE") after
// upper-casing its ASCII letters.
bool IsStatus(const QString &line, const QString &status);

// The text cut to at most maxLength characters (never inside a surrogate pair), its end marked
// with "…" when cut: for service text shown in a cell, a label or a message box.
QString BoundedText(const QString &text, qsizetype maxLength);

// Upper- or lower-cases ASCII letters only, leaving every other character as it is.
QString AsciiUpper(const QString &text);
QString AsciiLower(const QString &text);
