// The code-table loader ("codetable.dat", "codetablehk.dat" as the service sends them) and
// the code search over what it loaded.

#include "FuzzCheck.h"
#include "platform/AppPath.h"
#include "platform/Gbk.h"
#include "service/CodeTable.h"
#include "service/GetCodeThread.h"
#include "service/ReplyText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int EnoughMatches = 30;
constexpr qsizetype KeyByteLimit = 9;

const QTemporaryDir &programFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

void writeTable(const QByteArray &bytes)
{
    QFile file(AppPath + QStringLiteral("codetable.dat"));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

void checkCapacities(const TarrayRecord &table)
{
    for (const TCodeRecord &record : table) {
        FUZZ_CHECK(Gbk::byteLength(record.market) <= 2);
        FUZZ_CHECK(Gbk::byteLength(record.code) <= 8);
        FUZZ_CHECK(Gbk::byteLength(record.code2) <= 8);
        FUZZ_CHECK(Gbk::byteLength(record.simcode) <= 6);
        FUZZ_CHECK(Gbk::byteLength(record.name) <= 20);
    }
}

bool startsWith(const QString &field, const QByteArray &key)
{
    return Gbk::encode(field).startsWith(key);
}

// The search lists, in table order, every record whose code, short code or name begins with
// the key in code page 936 bytes, until more than 30 were found and a record does not match.
void checkSearch(const QString &key, const TarrayRecord &table)
{
    const QString result = TGetCodeThread::SearchTable(key, table);
    const QByteArray upperKey = Gbk::encode(AsciiUpper(key));
    if (upperKey.size() >= KeyByteLimit) {
        FUZZ_CHECK(result.isNull());
        return;
    }
    FUZZ_CHECK(!result.isNull());

    QString expected = QStringLiteral("");
    int matches = 0;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const TCodeRecord &record = table.at(i);
        if (startsWith(record.code, upperKey) || startsWith(record.simcode, upperKey)
            || startsWith(record.name, upperKey)) {
            expected += QString::number(i) + u'|';
            ++matches;
        } else if (matches > EnoughMatches) {
            break;
        }
    }
    FUZZ_CHECK(result == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FUZZ_CHECK(programFolder().isValid());
    AppPath = programFolder().path() + u'/';

    FuzzedDataProvider input(data, size);
    const QString key = Gbk::decode(QByteArray::fromStdString(input.ConsumeRandomLengthString(12)));
    const QByteArray table = fuzzBytes(data + (size - input.remaining_bytes()), input.remaining_bytes());
    writeTable(table);

    CodeTable.clear();
    const bool loaded = LoadCodeTable();
    FUZZ_CHECK(loaded == LoadsAsCodeTable(table));
    const qsizetype rows = SplitLines(Gbk::decode(table)).size();
    // A file beyond the table's bounds leaves it empty; any other gives a record a row.
    const bool beyondBounds = table.size() > MaxCodeTableBytes || rows > MaxCodeTableRows;
    FUZZ_CHECK(CodeTable.size() == (beyondBounds ? 0 : rows));
    checkCapacities(CodeTable);
    if (!loaded)
        return 0;

    checkSearch(key, CodeTable);

    // Looking up a loaded record by its code finds the first record with that code.
    for (const TCodeRecord &record : CodeTable) {
        if (record.code.isEmpty())
            continue;
        TCodeRecord found;
        FindCode(record.code, QStringLiteral("CODE"), found);
        FUZZ_CHECK(found.code == record.code);
        break;
    }
    return 0;
}
