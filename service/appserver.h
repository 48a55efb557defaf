#pragma once

#include <QString>
#include <QStringList>

// Reading the service's reply texts. Every split skips leading blanks (and CR/LF) before an
// item, drops empty items, and keeps text between matching single or double quotes together
// (the quotes stay in the item); CR and LF always end an item outside quotes.
void SplitText(const QString &separators, const QString &text, QStringList &items);

QStringList SplitLines(const QString &reply);    // separator CR (and LF)
QStringList SplitFields(const QString &line);    // separator "|"
QStringList SplitRows(const QString &text);      // separator "^"
QStringList SplitValues(const QString &text);    // separator ","
// Plain lines, ending at CR, LF or CR LF; empty lines kept, nothing skipped, no quoting.
QStringList SplitPlainLines(const QString &text);

// True when the status line equals status ("OK", "FAIL", "QUERY", "TEXT", "FILE") after
// upper-casing its ASCII letters.
bool IsStatus(const QString &line, const QString &status);
