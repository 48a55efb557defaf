// A stock's day file as the chart window reads it: bytes of any length in the cache folder of a
// temporary program folder.

#include "FuzzCheck.h"
#include "charts/DataFile.h"
#include "platform/AppPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

const QString Code = QStringLiteral("SH600000");
const QString Period = QStringLiteral("day");

quint16 keyOf(const TDayData *day)
{
    quint16 key = 0;
    std::memcpy(&key, day, sizeof key);
    return key;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Element i of the change array: the difference of two closes as a Single, where a difference
// that rounds beyond the Single range (half a step past the largest Single) is an infinity.
bool changeAsStored(float change, float close, float previous)
{
    const long double difference = static_cast<long double>(close) - static_cast<long double>(previous);
    if (std::isnan(difference))
        return std::isnan(change);
    const long double largest = FLT_MAX;
    const long double overflow = largest + (largest - std::nextafter(FLT_MAX, 0.0f)) / 2;
    if (std::fabs(difference) >= overflow)
        return std::isinf(change) && std::signbit(change) == std::signbit(difference);
    return std::isfinite(change);
}

void checkAges(const TDataFile &file, int count)
{
    const int ages[] = {INT_MIN, -65535, -1, 0, 1, count / 2, count - 1, count, count + 1, 20000, 20001, INT_MAX};
    for (const int age : ages) {
        const TDayData *record = file.RecordByAge(age);
        FUZZ_CHECK((record == nullptr) == (age < 0 || age >= count));
        if (record) {
            FUZZ_CHECK(record == file.DayRecord(count - 1 - age));
            if (age <= 20000)
                FUZZ_CHECK(file.FindRecord(quint16(age)) == record);
        }
    }
    for (int age = 0; age < count && age <= 20000; ++age)
        FUZZ_CHECK(file.FindRecord(quint16(age)) == file.RecordByAge(age));
    FUZZ_CHECK(file.DayRecord(-1) == nullptr && file.DayRecord(count) == nullptr);
    if (count <= 20000)
        FUZZ_CHECK(file.FindRecord(quint16(count)) == nullptr);
}

void checkKey(const TDataFile &file, quint16 key, int lo, int hi)
{
    const int count = file.GetCount();
    for (const int index : {file.IndexOfKey(key), file.SearchIndex(key, lo, hi)}) {
        FUZZ_CHECK(index >= -1 && index < count);
        if (index >= 0)
            FUZZ_CHECK(keyOf(file.DayRecord(index)) == key);
    }
    if (key > 20000) {
        const TDayData *found = file.FindRecord(key);
        FUZZ_CHECK(!found || keyOf(found) == key);
    }
}

void checkArrays(const TDataFile &file, int count)
{
    const TArrayOfSingle close = file.GetCloseArray();
    const TArrayOfSingle change = file.GetChangeArray();
    const TArrayOfSingle volume = file.GetVolumeArray();
    FUZZ_CHECK(close.size() == count && change.size() == count && volume.size() == count);
    for (int i = 0; i < count; ++i) {
        const TDayData *day = file.DayRecord(i);
        FUZZ_CHECK(sameBits(close.at(i), day->Close));
        FUZZ_CHECK(sameBits(volume.at(i), day->Volume));
        if (i == 0)
            FUZZ_CHECK(change.at(0) == 0);
        else
            FUZZ_CHECK(changeAsStored(change.at(i), day->Close, file.DayRecord(i - 1)->Close));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const bool ready = folder.isValid() && QDir(folder.path()).mkpath(QStringLiteral("Data/kdata"));
    FUZZ_CHECK(ready);
    AppPath = folder.path() + QLatin1Char('/');

    const QByteArray bytes = fuzzBytes(data, size);
    const QString name = CacheFileName(Code, Period);
    fuzzWriteFile(name, bytes);

    // Blanks around the code and period name the same file.
    const TDataFile file(QLatin1Char(' ') + Code + QLatin1Char('\t'), QStringLiteral(" day "));
    FUZZ_CHECK(file.GetFileName() == name);
    const int count = file.GetCount();
    FUZZ_CHECK(count == int(size / sizeof(TDayData)));
    for (int i = 0; i < count; ++i)
        FUZZ_CHECK(std::memcmp(file.DayRecord(i), data + i * sizeof(TDayData), sizeof(TDayData)) == 0);

    checkAges(file, count);

    // Keys the records hold, and others; bounds from the input, in and out of range.
    int lo = 0;
    int hi = count - 1;
    if (size >= 8) {
        std::memcpy(&lo, data, sizeof lo);
        std::memcpy(&hi, data + 4, sizeof hi);
    }
    for (int i = 0; i < count && i < 64; ++i)
        checkKey(file, keyOf(file.DayRecord(i)), lo, hi);
    for (const quint16 key : {quint16(0), quint16(20000), quint16(20001), quint16(65535)})
        checkKey(file, key, lo, hi);

    checkArrays(file, count);

    // A save writes the bytes held back whole, the partial record after the last one included.
    FUZZ_CHECK(file.Save());
    const QByteArray saved = fuzzReadFile(name);
    FUZZ_CHECK(saved.size() >= bytes.size());
    FUZZ_CHECK(saved == bytes);
    return 0;
}
