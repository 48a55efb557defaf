// A stock's minute file (".tik") as the loaders read it and write it back.

#include "FuzzCheck.h"
#include "charts/DataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

QByteArray imageOf(const TArrayTikData &ticks)
{
    return QByteArray(reinterpret_cast<const char *>(ticks.constData()), ticks.size() * qsizetype(sizeof(TTikData)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QString read = folder.filePath(QStringLiteral("SZ000001.tik"));
    const QString written = folder.filePath(QStringLiteral("SZ000001.copy.tik"));

    const QByteArray bytes = fuzzBytes(data, size);
    fuzzWriteFile(read, bytes);

    // Whole records only; a cut last record is dropped, the others are the file's bytes.
    const TArrayTikData ticks = ReadTikFile(read);
    const qsizetype count = qsizetype(size / sizeof(TTikData));
    FUZZ_CHECK(ticks.size() == count);
    const QByteArray whole = bytes.left(count * qsizetype(sizeof(TTikData)));
    FUZZ_CHECK(imageOf(ticks) == whole);

    // Written and read back: the same records, byte for byte, and nothing more in the file.
    FUZZ_CHECK(WriteTikFile(written, ticks));
    FUZZ_CHECK(fuzzReadFile(written) == whole);
    const TArrayTikData again = ReadTikFile(written);
    FUZZ_CHECK(again.size() == count);
    FUZZ_CHECK(imageOf(again) == whole);

    // A missing file gives no records.
    FUZZ_CHECK(ReadTikFile(folder.filePath(QStringLiteral("missing.tik"))).isEmpty());
    return 0;
}
