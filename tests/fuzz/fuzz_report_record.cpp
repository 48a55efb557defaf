// Report-list records from the service and the names their downloads are stored under.

#include "FuzzCheck.h"
#include "mainwindow/ReportText.h"
#include "platform/AppPath.h"
#include "service/ReplyText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>

namespace {

// Characters that no cleaned name may hold, the blank among them.
const QString Forbidden = QStringLiteral("/\\\"?*:<>| ");

// A cleaned name holds none of Forbidden, and cleaning it a second time changes nothing.
void checkCleanName(const QString &name)
{
    const QString clean = CleanFileName(name);
    for (const QChar c : clean)
        FUZZ_CHECK(!Forbidden.contains(c));
    FUZZ_CHECK(CleanFileName(clean) == clean);
}

// The stored file lies directly in download/, whatever the title and type say.
void checkStoredPath(const QString &title, const QString &type)
{
    const QString path = reportFilePath(title, type);
    // An empty path means nothing is stored, so there is nothing to check.
    if (path.isEmpty())
        return;
    const QString folder = downloadFolder();
    FUZZ_CHECK(path.startsWith(folder));
    const QString name = path.mid(folder.size());
    FUZZ_CHECK(!name.isEmpty());
    FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\'));
    FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."));
    FUZZ_CHECK(QFile::encodeName(name).size() <= MaxFileNameBytes);
    FUZZ_CHECK(QDir::cleanPath(path) == path);
    // Stepping one level up from the path must land exactly on the download folder, so the name
    // cannot climb out or sit deeper.
    FUZZ_CHECK(QDir::cleanPath(path + QStringLiteral("/..")) + u'/' == folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AppPath = QStringLiteral("/opt/tessival/");
    const QString line = QString::fromUtf8(fuzzBytes(data, size));

    ReportRecord record;
    // A known id shows whether a refused line left the record as it was.
    record.id = QStringLiteral("untouched");
    const bool read = readReportRecord(line, record);
    const QStringList fields = SplitFields(line);
    // A record is read only from seven fields or more; fields.value(7) is empty when there is no
    // eighth.
    FUZZ_CHECK(read == (fields.size() >= 7));
    if (read) {
        FUZZ_CHECK(record.id == fields.at(0));
        FUZZ_CHECK(record.type == fields.at(2));
        FUZZ_CHECK(record.guessindex == fields.value(7));
        checkStoredPath(record.title, record.type);
    } else {
        FUZZ_CHECK(record.id == QLatin1String("untouched") && record.title.isEmpty());
    }

    // The same bytes are read again: up to 64 for a title, the rest for a type.
    FuzzedDataProvider input(data, size);
    const QString title = QString::fromStdString(input.ConsumeRandomLengthString(64));
    const QString type = QString::fromStdString(input.ConsumeRemainingBytesAsString());
    checkCleanName(title);
    checkStoredPath(title, type);
    // The raw line is also tried as a title, with no type.
    checkStoredPath(line, QString());
    return 0;
}
