#include "CodeTable.h"

#include "ReplyText.h"
#include "platform/AppPath.h"
#include "platform/Gbk.h"
#include "StringZip.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

// Fills the table from a table file's bytes; false at the first row with some but not all
// fields, the rows read so far kept.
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

bool loadTable(const QString &fileName, TarrayRecord &table)
{
    const QString path = AppPath + fileName;
    if (!QFileInfo::exists(path))
        return false;

    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    return fillTable(SplitLines(Gbk::decode(bytes)), table);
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
    if (bytes.size() > MaxCodeTableBytes)
        return false;
    const QStringList rows = SplitLines(Gbk::decode(bytes));
    if (rows.size() > MaxCodeTableRows)
        return false;
    TarrayRecord table;
    if (!fillTable(rows, table))
        return false;
    // A table without a single stock row (empty, or rows of separators only) is no table; the
    // rows without fields are the records left empty.
    return std::any_of(table.cbegin(), table.cend(), [](const TCodeRecord &record) { return !record.code.isEmpty(); });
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

QString GetShortPath(const QString &path)
{
    // Linux has no short names: the viewers take the path itself.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return path;
}
