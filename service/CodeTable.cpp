#include "CodeTable.h"

#include "ReplyText.h"
#include "platform/AppPath.h"
#include "platform/Gbk.h"
#include "platform/ProgramFile.h"
#include "StringZip.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>


TarrayRecord CodeTable;
TarrayRecord HKCodeTable;

namespace {

constexpr qsizetype MarketCapacity = 2;
constexpr qsizetype CodeCapacity = 8;
constexpr qsizetype Code2Capacity = 8;
constexpr qsizetype SimcodeCapacity = 6;
constexpr qsizetype NameCapacity = 20;

constexpr int FieldsOfRecord = 5;

// The value cut to at most capacity code page 936 bytes, at a whole character.
QString fitted(const QString &value, qsizetype capacity)
{
    // No character takes more than two bytes, so short values fit as they are.
    if (value.size() * 2 <= capacity)
        return value;
    bool ascii = true;
    for (const QChar c : value) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return value.left(capacity);
    return Gbk::leftBytes(value, capacity);
}

TCodeRecord recordOf(const QStringList &fields)
{
    TCodeRecord record;
    record.market = fitted(fields.at(0), MarketCapacity);
    record.code = fitted(fields.at(1), CodeCapacity);
    record.simcode = fitted(fields.at(2), SimcodeCapacity);
    record.code2 = fitted(fields.at(3), Code2Capacity);
    record.name = fitted(fields.at(4), NameCapacity);
    return record;
}

// Fills the table from a table file's lines, already decoded and split, one record a line;
// false at the first line with some but not all fields, the lines read so far kept.
bool fillTable(const QStringList &rows, TarrayRecord &table)
{
    table.clear();
    table.resize(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList fields = SplitFields(rows.at(i));
        if (fields.isEmpty())
            continue;
        // A row with some but not all fields is a damaged table: the rows read so far stay.
        if (fields.size() < FieldsOfRecord)
            return false;
        table[i] = recordOf(fields);
    }
    return true;
}

// The bytes of the table file at path, at most MaxCodeTableBytes + 1 of them (one more tells a
// file beyond the bound); nothing when it is not a regular file or cannot be opened.
std::optional<QByteArray> readTableFile(const QString &path)
{
    QFile file;
    if (!ProgramFile::openForReading(file, path))
        return std::nullopt;
    QByteArray bytes = file.read(MaxCodeTableBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Fills the table from a table file's bytes; true when they hold a table: within the bounds,
// no row with some but not all fields, and at least one stock row. A table without a single
// stock row (empty, or rows of separators only) is no table; the rows without fields are the
// records left empty.
bool fillCheckedTable(const QByteArray &bytes, TarrayRecord &table)
{
    table.clear();
    if (bytes.size() > MaxCodeTableBytes)
        return false;
    const QStringList rows = SplitLines(Gbk::decode(bytes));
    if (rows.size() > MaxCodeTableRows)
        return false;
    if (!fillTable(rows, table))
        return false;
    return std::any_of(table.cbegin(), table.cend(), [](const TCodeRecord &record) { return !record.code.isEmpty(); });
}

bool loadTable(const QString &fileName, TarrayRecord &table)
{
    // Anything in the file's place that is not a regular file that reads counts as no file.
    const std::optional<QByteArray> bytes = readTableFile(AppPath + fileName);
    if (!bytes) {
        table.clear();
        return false;
    }
    return fillCheckedTable(*bytes, table);
}

const QString *fieldNamed(const TCodeRecord &record, const QString &key)
{
    if (key == QLatin1String("code"))
        return &record.code;
    if (key == QLatin1String("simcode"))
        return &record.simcode;
    if (key == QLatin1String("code2"))
        return &record.code2;
    if (key == QLatin1String("name"))
        return &record.name;
    return nullptr;
}

void findIn(const TarrayRecord &table, const QString &value, const QString &key, TCodeRecord &rec)
{
    const QString field = AsciiLower(key);
    for (const TCodeRecord &record : table) {
        const QString *candidate = fieldNamed(record, field);
        if (!candidate)
            break;
        if (*candidate == value) {
            rec = record;
            return;
        }
    }
    rec.code.clear();
}

} // namespace

bool LoadCodeTable()
{
    return loadTable(QStringLiteral("codetable.dat"), CodeTable);
}

bool LoadHKCodeTable()
{
    return loadTable(QStringLiteral("codetablehk.dat"), HKCodeTable);
}

void FindCode(const QString &value, const QString &key, TCodeRecord &rec)
{
    findIn(CodeTable, value, key, rec);
}

void FindHKCode(const QString &value, const QString &key, TCodeRecord &rec)
{
    findIn(HKCodeTable, value, key, rec);
}

bool LoadsAsCodeTable(const QByteArray &bytes)
{
    TarrayRecord table;
    return fillCheckedTable(bytes, table);
}

bool CodeTableFileLoads(const QString &path)
{
    const std::optional<QByteArray> bytes = readTableFile(path);
    return bytes && LoadsAsCodeTable(*bytes);
}

bool StoreCodeTableReply(const QString &path, const QString &reply)
{
    QByteArray table;
    try {
        table = UnpackReplyBytes(reply, MaxCodeTableBytes);
    } catch (const UnpackLimitError &) {
        return false;
    }
    // A table that would not load never costs the user the one that does.
    if (!LoadsAsCodeTable(table))
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(table) == table.size() && out.commit();
}
