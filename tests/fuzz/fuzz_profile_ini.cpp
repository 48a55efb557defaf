// The INI reader and writer over configuration files of any content.

#include "FuzzCheck.h"
#include "platform/Error.h"
#include "platform/ProfileIni.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString &iniFile()
{
    // Every write goes to disk in full (the writer syncs its file), so a memory-backed folder
    // keeps the runs fast where there is one.
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/fuzz_profile_ini-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/fuzz_profile_ini-XXXXXX"));
    static const QString file = folder.path() + QStringLiteral("/marvosk.ini");
    FUZZ_CHECK(folder.isValid());
    return file;
}

// A section or key name: letters and digits only.
QByteArray name(FuzzedDataProvider &input)
{
    QByteArray out;
    for (const char c : input.ConsumeRandomLengthString(8)) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out.isEmpty() ? QByteArray("k") : out;
}

// A value that a file can carry whole: no line break, no blank at either end, no enclosing
// quotes, within the length a value is read with.
QByteArray storableValue(FuzzedDataProvider &input)
{
    QByteArray value = QByteArray::fromStdString(input.ConsumeRandomLengthString(ProfileIni::MaxValueBytes));
    value.replace('\n', "").replace('\r', "");
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (;;) {
        while (!value.isEmpty() && blank(value.front()))
            value.remove(0, 1);
        while (!value.isEmpty() && blank(value.back()))
            value.chop(1);
        if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
            break;
        value.chop(1);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QByteArray section = name(input);
    const QByteArray key = name(input);
    const QByteArray otherKey = name(input);
    const QByteArray value = storableValue(input);
    fuzzWriteFile(iniFile(), QByteArray::fromStdString(input.ConsumeRemainingBytesAsString()));

    // Any value read is one line, trimmed, within the length limit; a missing one is the default.
    const QByteArray before = ProfileIni::readBytes(iniFile(), section, key, "default ");
    FUZZ_CHECK(before.size() <= ProfileIni::MaxValueBytes);
    FUZZ_CHECK(!before.contains('\n'));
    const QByteArray otherBefore = ProfileIni::readBytes(iniFile(), section, otherKey, QByteArray());

    // A written value reads back as written, and other keys keep theirs.
    ProfileIni::writeBytes(iniFile(), section, key, value);
    FUZZ_CHECK(ProfileIni::readBytes(iniFile(), section, key, "default") == value);
    FUZZ_CHECK(ProfileIni::readBytes(iniFile(), section.toLower(), key.toUpper(), "default") == value);
    if (otherKey.compare(key, Qt::CaseInsensitive) != 0)
        FUZZ_CHECK(ProfileIni::readBytes(iniFile(), section, otherKey, QByteArray()) == otherBefore);
    return 0;
}
