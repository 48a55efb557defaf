#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One stock of a code table. Each field keeps at most its capacity in code page 936 bytes
// (market 2, code 8, code2 8, simcode 6, name 20), cut at whole characters.
struct TCodeRecord
{
    QString market;
    QString code;
    QString code2;
    QString simcode;
    QString name;
};

using TarrayRecord = QList<TCodeRecord>;

extern TarrayRecord CodeTable;     // Shanghai and Shenzhen, from "codetable.dat"
extern TarrayRecord HKCodeTable;   // Hong Kong, from "codetablehk.dat"

// Fill the table from its file; false, the table then empty or holding the rows read before a
// damaged one, when the file would not load: not a regular file that can be read (a missing
// file, a directory, a named pipe), beyond the bounds below, a row with some but not all
// fields, or not a single stock row.
bool LoadCodeTable();
bool LoadHKCodeTable();

// What a code table can be: the real tables hold a few thousand stocks, so 50,000 rows leave
// room to grow, each at most as long as the record's fields, their separators and CR LF.
constexpr qsizetype MaxCodeTableRows = 50'000;
constexpr qsizetype LongestCodeTableRow = 2 + 8 + 6 + 8 + 20 + 4 + 2;
constexpr qsizetype MaxCodeTableBytes = MaxCodeTableRows * LongestCodeTableRow;

// Whether the bytes, as a table file, would load (the rules of LoadCodeTable) within the bounds
// above and hold at least one stock row.
bool LoadsAsCodeTable(const QByteArray &bytes);
// Whether the file at path would load as a code table, by the same checks; never blocks.
bool CodeTableFileLoads(const QString &path);
// Takes the service's packed code-table reply into the table file at path: the unpacked bytes
// replace the file whole (written beside it, then renamed over it) when they load as a code
// table. False, the file as it was, when they do not, when they unpack beyond
// MaxCodeTableBytes or when the file cannot be written. Throws Error when the reply is not
// valid packed data.
bool StoreCodeTableReply(const QString &path, const QString &reply);

// The first record whose field named by key ("code", "simcode", "code2", "name"; any case)
// equals value exactly; when none matches only rec.code is emptied.
void FindCode(const QString &value, const QString &key, TCodeRecord &rec);
void FindHKCode(const QString &value, const QString &key, TCodeRecord &rec);
