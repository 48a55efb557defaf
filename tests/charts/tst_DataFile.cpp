/*
 * Tests the cached price files under Data/kdata: TDataFile reading day files by age, index and
 * 16-bit key, the 72-byte day and 155-byte tick record layouts, and the writers WriteDayFile,
 * WriteTikFile, ReplaceDayFileTail and Save. Each test makes its own TempProgramFolder, and the
 * CacheFileName paths the code builds resolve inside that folder. Helpers build records, turn them
 * into raw bytes and read fields back at byte offsets. Scoped guards change the umask or the
 * file-size limit for one block and restore the old setting on destruction.
 */
#include "charts/DataFile.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "support/NamedPipe.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cstring>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Open, high and low are set relative to close so that each field holds a different value;
// turnover and signals keep the values a default TDayData has.
TDayData day(double date, float close, float volume = 0)
{
    TDayData d;
    d.Date = date;
    d.Open = close - 1;
    d.High = close + 1;
    d.Low = close - 2;
    d.Close = close;
    d.Volume = volume;
    return d;
}

QByteArray bytesOf(const QList<TDayData> &days)
{
    // The in-memory bytes of the records, which dayRecordLayout shows are also the bytes on disk.
    return QByteArray(reinterpret_cast<const char *>(days.constData()),
                      days.size() * qsizetype(sizeof(TDayData)));
}

template<typename T>
T readAt(const QByteArray &bytes, int offset)
{
    // memcpy reads at any offset, including odd ones such as 23 in the tick records, without an
    // aligned load.
    T value{};
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// A record whose first 16-bit word is the given key.
TDayData keyed(quint16 key, float close)
{
    TDayData d = day(0, close);
    // Overwrites only the first two bytes of Date, the word the key bisection compares.
    std::memcpy(&d.Date, &key, sizeof key);
    return d;
}

// Sets the process's umask for its lifetime.
class UmaskScope
{
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit UmaskScope(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_previous); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_previous;
};

mode_t modeOf(const QString &fileName)
{
    // Returns only the permission and special bits, or mode_t(-1) when stat fails.
    struct stat info{};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return mode_t(-1);
    return info.st_mode & 07777;
}

// `count` records on consecutive days from `first`, closes from `close` on.
QList<TDayData> days(int count, double first, float close = 1)
{
    QList<TDayData> result;
    for (int i = 0; i < count; ++i)
        result.append(day(first + i, close + float(i)));
    return result;
}

// Limits the size of the files the process writes, for its lifetime; a write beyond the
// limit fails (EFBIG) rather than ending the process.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of ending the
    // test process.
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        // Only the soft limit changes; the hard limit stays as it was, so the destructor can
        // restore the old soft limit.
        limited.rlim_cur = bytes;
        // isSet reports whether the limit actually applied, and the test checks it before relying
        // on the limit.
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
    bool m_set = false;
};

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT
private slots:
    void fileSizes_data();
    void fileSizes();
    void agesAndArrays();
    void keyBisection();
    void namesAreTrimmed();
    void dayRecordLayout();
    void tikRecordLayoutAndRoundTrip();
    void saveReplacesWholeAndKeepsPartialTail();
    void writesFailWithoutFolder();
    void cacheFilesTakeTheUmaskMode_data();
    void cacheFilesTakeTheUmaskMode();
    void thingInTheWayIsNoCache_data();
    void thingInTheWayIsNoCache();
    void dayFileTail();
    void replaceDayFileTail_data();
    void replaceDayFileTail();
    void failedDayReplaceKeepsTheOldFile();
};

void TestDataFile::fileSizes_data()
{
    QTest::addColumn<int>("size");   // -1: no file
    QTest::addColumn<int>("count");
    QTest::newRow("no file") << -1 << 0;
    QTest::newRow("0 bytes") << 0 << 0;
    // A record is 72 bytes and the count rounds down: 71 bytes give 0 records, 143 give 1 and 144
    // give 2.
    QTest::newRow("71 bytes") << 71 << 0;
    QTest::newRow("72 bytes") << 72 << 1;
    QTest::newRow("73 bytes") << 73 << 1;
    QTest::newRow("143 bytes") << 143 << 1;
    QTest::newRow("144 bytes") << 144 << 2;
}

void TestDataFile::fileSizes()
{
    QFETCH(int, size);
    QFETCH(int, count);
    TempProgramFolder folder;
    if (size >= 0) {
        // Two records are padded with 0x7f bytes or cut down to the row's size.
        QByteArray bytes = bytesOf({day(45000, 10), day(45001, 11)});
        bytes.resize(size, '\x7f');
        folder.writeFile("Data/kdata/SH600000.day", bytes);
    }
    const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("SH600000", "day");
    QCOMPARE(data->GetCount(), count);
    // Memory is present whenever the file exists, even when it is empty.
    QCOMPARE(data->GetMemory() != nullptr, size >= 0);
    QCOMPARE(data->GetCloseArray().size(), count);
    QCOMPARE(data->GetChangeArray().size(), count);
    QCOMPARE(data->GetVolumeArray().size(), count);
    QCOMPARE(data->FindRecord(0) != nullptr, count > 0);
    QVERIFY(data->FindRecord(count) == nullptr);
    QVERIFY(data->GetRecord(count) == nullptr);
    QVERIFY(data->GetRecord(-1) == nullptr);
    // Indexes past the end wrap around the records; nothing points past the bytes held.
    QCOMPARE(data->GetRecordPtr(count), count > 0 ? data->GetRecord(0) : nullptr);
    QVERIFY(data->RecordByAge(count) == nullptr);
    if (count > 0) {
        // Age 0 is the newest record, meaning the last whole one: close 11 when two records fit,
        // 10 when only the first does.
        QCOMPARE(data->FindRecord(0)->Close, count == 2 ? 11.0f : 10.0f);
        QCOMPARE(data->FindRecord(0), data->GetRecord(count - 1));
    }
}

void TestDataFile::agesAndArrays()
{
    TempProgramFolder folder;
    folder.writeFile("Data/kdata/SZ000001.day",
                     bytesOf({day(45000, 10, 100), day(45001, 11, 200), day(45004, 10.5f, 300)}));
    const TDayData *newest = nullptr;
    std::shared_ptr<IDataFile> holder;
    {
        const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("SZ000001", "day");
        holder = data;
        QCOMPARE(data->GetCount(), 3);
        newest = data->FindRecord(0);
        QVERIFY(newest);
        QCOMPARE(newest->Date, 45004.0);
        QCOMPARE(data->FindRecord(2)->Date, 45000.0);
        QVERIFY(data->FindRecord(3) == nullptr);
        QVERIFY(data->FindRecord(20000) == nullptr);
        // Negative ages arrive as 16-bit keys above 20000 and find nothing in a day file.
        QVERIFY(data->FindRecord(quint16(-1)) == nullptr);
        QVERIFY(data->FindRecord(quint16(-30)) == nullptr);
        QCOMPARE(data->RecordByAge(0), newest);
        QCOMPARE(data->RecordByAge(2)->Date, 45000.0);
        QVERIFY(data->RecordByAge(-1) == nullptr);
        QVERIFY(data->RecordByAge(3) == nullptr);

        QCOMPARE(data->GetCloseArray(), TArrayOfSingle({10, 11, 10.5f}));
        // The first change is 0, then each close minus the one before: 11 - 10 = 1 and 10.5 - 11 =
        // -0.5.
        QCOMPARE(data->GetChangeArray(), TArrayOfSingle({0, 1, -0.5f}));
        QCOMPARE(data->GetVolumeArray(), TArrayOfSingle({100, 200, 300}));
    }
    // The records stay in place as long as any holder lives.
    QCOMPARE(holder->FindRecord(0), newest);
    QCOMPARE(newest->Close, 10.5f);
}

void TestDataFile::keyBisection()
{
    TempProgramFolder folder;
    // The keys are in ascending order, which the bisection needs.
    folder.writeFile("Data/kdata/KEYS.day",
                     bytesOf({keyed(20001, 1), keyed(30000, 2), keyed(40000, 3), keyed(50000, 4),
                              keyed(65535, 5)}));
    const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("KEYS", "day");
    // IndexOfKey matches the first 16-bit word exactly; 45000 lies between stored keys and 0 is
    // below all of them, so both give -1.
    QCOMPARE(data->IndexOfKey(20001), 0);
    QCOMPARE(data->IndexOfKey(40000), 2);
    QCOMPARE(data->IndexOfKey(65535), 4);
    QCOMPARE(data->IndexOfKey(45000), -1);
    QCOMPARE(data->IndexOfKey(0), -1);
    QCOMPARE(data->FindRecord(50000)->Close, 4.0f);
    QCOMPARE(data->FindRecord(65535)->Close, 5.0f);
    QVERIFY(data->FindRecord(60000) == nullptr);
    // Ages up to 20000 never take the bisection.
    QCOMPARE(data->FindRecord(1)->Close, 4.0f);
    // SearchIndex only looks between the two bounds given: key 30000 sits at index 1, so it is
    // found in 1..1 but not in 2..4.
    QCOMPARE(data->SearchIndex(30000, 1, 1), 1);
    QCOMPARE(data->SearchIndex(30000, 2, 4), -1);
    // Bounds beyond the records find nothing rather than read past them.
    QCOMPARE(data->SearchIndex(30000, 3, 1000), -1);
    QCOMPARE(data->SearchIndex(30000, -1000, -3), -1);
}

void TestDataFile::namesAreTrimmed()
{
    TempProgramFolder folder;
    folder.writeFile("Data/kdata/SH600000.day", bytesOf({day(45000, 10)}));
    // Spaces and the tab around both names are trimmed before the path is built.
    const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("  SH600000 ", " day\t");
    QCOMPARE(data->GetCode(), QStringLiteral("SH600000"));
    QCOMPARE(data->GetFileName(), folder.path() + "Data/kdata/SH600000.day");
    QCOMPARE(data->GetCount(), 1);
    // Day files are read as bare 72-byte records with no header in front.
    QCOMPARE(data->GetRecordSize(), 72);
    QCOMPARE(data->GetHeaderSize(), 0);
}

void TestDataFile::dayRecordLayout()
{
    TDayData d;
    // The date is a fractional day number, so .75 carries a time of day.
    d.Date = 45292.75;
    d.Open = 1.5f;
    d.High = 2.5f;
    d.Low = 0.5f;
    d.Close = 2.25f;
    d.Volume = 1234;
    d.Turnover = 5678;
    for (int i = 0; i < 10; ++i)
        d.Signals[i] = float(i) - 3.5f;
    const QByteArray bytes = bytesOf({d});
    QCOMPARE(bytes.size(), 72);
    QCOMPARE(readAt<double>(bytes, 0), 45292.75);
    // Doubles and singles are little-endian IEEE 754: check one of each byte by byte.
    QCOMPARE(bytes.mid(0, 8), QByteArray::fromHex("00000000981de640"));
    QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("0000c03f"));
    // The layout is Date at 0, then Open, High, Low, Close, Volume and Turnover as 4-byte floats
    // from 8 to 28, and the ten Signals from 32 to 68, ending at 72.
    QCOMPARE(readAt<float>(bytes, 12), 2.5f);
    QCOMPARE(readAt<float>(bytes, 16), 0.5f);
    QCOMPARE(readAt<float>(bytes, 20), 2.25f);
    QCOMPARE(readAt<float>(bytes, 24), 1234.0f);
    QCOMPARE(readAt<float>(bytes, 28), 5678.0f);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(readAt<float>(bytes, 32 + 4 * i), float(i) - 3.5f);

    // What a loader writes is what the reader returns, field for field.
    TempProgramFolder folder;
    // The folder must exist first, since the writers do not create it.
    QVERIFY(QDir().mkpath(folder.path() + "Data/kdata"));
    QVERIFY(WriteDayFile(CacheFileName("SH600001", "day"), {d, day(45293, 3)}));
    const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("SH600001", "day");
    QCOMPARE(data->GetCount(), 2);
    // The first record read back equals the written record byte for byte.
    QCOMPARE(QByteArray(data->GetMemory(), 72), bytes);
}

void TestDataFile::tikRecordLayoutAndRoundTrip()
{
    TTikData t;
    t.Time = DayNumber::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(9, 31)));
    t.setPrice(12.5f);
    t.Values[TTikData::Field3Index] = 7;
    t.setTurnover(99000);
    t.setVolume(310);
    t.Values[13] = 13;
    t.Values[18] = 18;
    t.Values[21] = 21;
    t.Values[26] = 26;
    TTikData second = t;
    // 1/1440 of a day is one minute later.
    second.Time += 1.0 / 1440;
    second.setPrice(12.75f);

    TempProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.path() + "Data/kdata"));
    const QString file = CacheFileName("SH600000", "tik");
    QVERIFY(WriteTikFile(file, {t, second}));
    const QByteArray bytes = folder.readFile("Data/kdata/SH600000.tik");
    // Each tick record takes 155 bytes; its first 23 are zero and Time sits at 23.
    QCOMPARE(bytes.size(), 2 * 155);
    QCOMPARE(bytes.left(23), QByteArray(23, '\0'));
    const double time = t.Time;   // a packed field: compared through a copy, never a reference
    QCOMPARE(readAt<double>(bytes, 23), time);
    // The Values floats start at 31 and are 4 bytes apart, so Values[13] is at 31 + 52 = 83 and
    // Values[26] at 135.
    QCOMPARE(readAt<float>(bytes, 51), 12.5f);
    QCOMPARE(readAt<float>(bytes, 55), 7.0f);
    QCOMPARE(readAt<float>(bytes, 59), 99000.0f);
    QCOMPARE(readAt<float>(bytes, 63), 310.0f);
    QCOMPARE(readAt<float>(bytes, 83), 13.0f);
    QCOMPARE(readAt<float>(bytes, 103), 18.0f);
    QCOMPARE(readAt<float>(bytes, 115), 21.0f);
    QCOMPARE(readAt<float>(bytes, 135), 26.0f);
    // Values left unset are written as zero bytes.
    QCOMPARE(bytes.mid(31, 20), QByteArray(20, '\0'));
    QCOMPARE(bytes.mid(139, 16), QByteArray(16, '\0'));
    QCOMPARE(readAt<float>(bytes, 155 + 51), 12.75f);

    const TArrayTikData back = ReadTikFile(file);
    QCOMPARE(back.size(), 2);
    // Reading back gives the same bytes that were written.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back.constData()), 2 * 155), bytes);
    QCOMPARE(back[1].Price(), 12.75f);

    // A cut last record is dropped: the count rounds down.
    folder.writeFile("Data/kdata/SH600000.tik", bytes + bytes.left(154));
    QCOMPARE(ReadTikFile(file).size(), 2);
    folder.writeFile("Data/kdata/SH600000.tik", bytes.left(154));
    // 154 bytes is one byte short of a record, so nothing is read; a missing file also reads as
    // empty.
    QCOMPARE(ReadTikFile(file).size(), 0);
    QCOMPARE(ReadTikFile(folder.file("Data/kdata/none.tik")).size(), 0);
}

void TestDataFile::saveReplacesWholeAndKeepsPartialTail()
{
    TempProgramFolder folder;
    // One whole record followed by 3 stray bytes.
    const QByteArray original = bytesOf({day(45000, 10)}) + QByteArray("\x01\x02\x03", 3);
    folder.writeFile("Data/kdata/SH600000.day", original);
    const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("SH600000", "day");
    QCOMPARE(data->GetCount(), 1);

    // A newer file is replaced by the bytes held, trailing partial record included.
    folder.writeFile("Data/kdata/SH600000.day", bytesOf({day(1, 1), day(2, 2), day(3, 3)}));
    QVERIFY(data->Save());
    // Save writes the held bytes, including the 3-byte tail, over the newer file.
    QCOMPARE(folder.readFile("Data/kdata/SH600000.day"), original);
    // After the save only the cache file remains in the folder.
    QCOMPARE(QDir(folder.path() + "Data/kdata").entryList(QDir::Files), QStringList{"SH600000.day"});

    // No file loaded: nothing is written.
    const std::shared_ptr<IDataFile> none = std::make_shared<TDataFile>("SH600009", "day");
    QVERIFY(!none->Save());
    QVERIFY(!QFile::exists(none->GetFileName()));
}

void TestDataFile::writesFailWithoutFolder()
{
    TempProgramFolder folder;   // no Data/kdata
    QVERIFY(!WriteTikFile(CacheFileName("SH600000", "tik"), {TTikData{}}));
    QVERIFY(!WriteDayFile(CacheFileName("SH600000", "day"), {day(1, 1)}));
    // A failed write leaves no folder behind.
    QVERIFY(!QDir(folder.path() + "Data").exists());
}

void TestDataFile::cacheFilesTakeTheUmaskMode_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // The resulting mode is 0666 with the mask's bits removed: 022 gives 0644 and 077 gives 0600.
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("002") << 002 << 0664;
    QTest::newRow("077") << 077 << 0600;
}

void TestDataFile::cacheFilesTakeTheUmaskMode()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    TempProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.path() + "Data/kdata"));
    const QString dayFile = CacheFileName("SH600000", "day");
    const QString tikFile = CacheFileName("SH600000", "tik");
    // A file left owner-only by an earlier write takes the mode as well when it is replaced.
    folder.writeFile("Data/kdata/SH600001.day", bytesOf({day(1, 1)}));
    QVERIFY(QFile::setPermissions(CacheFileName("SH600001", "day"), QFile::ReadOwner | QFile::WriteOwner));

    // The mask applies for the rest of the test and is restored when the test returns.
    const UmaskScope scope{mode_t(mask)};
    QVERIFY(WriteDayFile(dayFile, {day(1, 1)}));
    QVERIFY(WriteTikFile(tikFile, {TTikData{}}));
    QCOMPARE(int(modeOf(dayFile)), mode);
    QCOMPARE(int(modeOf(tikFile)), mode);

    // Overwriting an existing file keeps the umask mode and replaces the whole contents.
    QVERIFY(WriteDayFile(dayFile, {day(1, 1), day(2, 2)}));
    QCOMPARE(int(modeOf(dayFile)), mode);
    QCOMPARE(folder.readFile("Data/kdata/SH600000.day"), bytesOf({day(1, 1), day(2, 2)}));

    const std::shared_ptr<IDataFile> older = std::make_shared<TDataFile>("SH600001", "day");
    // Saving over the owner-only file also leaves it with the umask mode.
    QVERIFY(older->Save());
    QCOMPARE(int(modeOf(older->GetFileName())), mode);
    // No temporary files are left next to the cache files.
    QCOMPARE(QDir(folder.path() + "Data/kdata").entryList(QDir::Files),
             (QStringList{"SH600000.day", "SH600000.tik", "SH600001.day"}));
}

// Anything in a cache file's place that the client cannot read and replace makes the stock one
// without a file: its days are those held in memory, nothing reads from or writes over the
// thing, and no read waits on it.
void TestDataFile::thingInTheWayIsNoCache_data()
{
    QTest::addColumn<QString>("thing");
    QTest::newRow("directory") << "directory";
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("file without permission") << "locked";
}

void TestDataFile::thingInTheWayIsNoCache()
{
    QFETCH(QString, thing);
    TempProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.path() + "Data/kdata"));
    // Named pipes are made at both paths first; the pipe rows keep them, and the other rows remove
    // them and put their own thing in place.
    const QList<NamedPipe> pipes{NamedPipe(folder.file("Data/kdata/SH600100.day")),
                                 NamedPipe(folder.file("Data/kdata/SH600100.tik"))};
    const QByteArray locked = bytesOf({day(1, 1)});
    for (const QString &extension : {QStringLiteral("day"), QStringLiteral("tik")}) {
        const QString path = folder.file("Data/kdata/SH600100." + extension);
        if (thing == QLatin1String("pipe"))
            continue;
        QVERIFY(QFile::remove(path));
        if (thing == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(path));
            folder.writeFile("Data/kdata/SH600100." + extension + "/own", "kept");
        } else {
            // Root ignores permission bits, so the locked case cannot hold and is skipped.
            if (::geteuid() == 0)
                QSKIP("permissions do not hold for root");
            folder.writeFile("Data/kdata/SH600100." + extension, locked);
            // Empty permissions leave the file with mode 0.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
    }
    const QString dayPath = folder.file("Data/kdata/SH600100.day");
    const QString tikPath = folder.file("Data/kdata/SH600100.tik");

    // CacheFileName gives an empty name when the thing is in the way.
    QCOMPARE(CacheFileName("SH600100", "day"), QString());
    QCOMPARE(CacheFileName("SH600100", "tik"), QString());
    // These days stand in for the file, so TDataFile has records to return.
    KeepUncachedDays("SH600100", "day", {day(1, 1), day(2, 2)});
    // Everything that might open the paths runs inside returnsWithoutBlocking together with the
    // pipes, because a read that waited on a pipe would otherwise hang the test.
    QVERIFY(returnsWithoutBlocking(
        [&] {
            const std::shared_ptr<IDataFile> data = std::make_shared<TDataFile>("SH600100", "day");
            QCOMPARE(data->GetCount(), 2);
            // Index 1 is the second of the kept days, whose close is 2.
            QCOMPARE(data->DayRecord(1)->Close, 2.0f);
            // Given the path itself, the readers take the thing for an unreadable file and the
            // writers leave it as it is.
            QVERIFY(ReadTikFile(tikPath).isEmpty());
            QVERIFY_THROWS_EXCEPTION(Error, ReadDayFileTail(dayPath));
            QVERIFY(!WriteTikFile(tikPath, {TTikData{}}));
            QVERIFY(!WriteDayFile(dayPath, {day(1, 1)}));
            QVERIFY(!ReplaceDayFileTail(dayPath, 0, {day(1, 1)}));
        },
        pipes, 3000));

    // Afterwards each thing must still be there as it was.
    if (thing == QLatin1String("pipe")) {
        for (const NamedPipe &pipe : pipes)
            QVERIFY(pipe.isPipe());
    } else if (thing == QLatin1String("directory")) {
        QCOMPARE(folder.readFile("Data/kdata/SH600100.day/own"), QByteArray("kept"));
        QCOMPARE(folder.readFile("Data/kdata/SH600100.tik/own"), QByteArray("kept"));
    } else {
        for (const QString &path : {dayPath, tikPath}) {
            // Permissions are given back so the size can be read and the folder can be removed.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(QFileInfo(path).size(), qint64(locked.size()));
        }
    }
    // Nothing else, such as a temporary or stray file, was created next to the things.
    QCOMPARE(QDir(folder.path() + "Data/kdata").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             (QStringList{"SH600100.day", "SH600100.tik"}));
}

void TestDataFile::dayFileTail()
{
    TempProgramFolder folder;
    const QString file = CacheFileName("SH600000", "day");
    // With no file the count is 0 and there is no last record.
    QCOMPARE(ReadDayFileTail(file).count, 0);
    QVERIFY(!ReadDayFileTail(file).last);

    // A cut last record is not counted: the last whole one is the last record.
    const QList<TDayData> held = days(3000, 40000);
    // 3000 whole records followed by a 71-byte partial record.
    folder.writeFile("Data/kdata/SH600000.day", bytesOf(held) + QByteArray(71, '\x7f'));
    const DayFileTail tail = ReadDayFileTail(file);
    QCOMPARE(tail.count, 3000);
    QVERIFY(tail.last);
    // The whole 72 bytes are compared, not just the date.
    QCOMPARE(bytesOf({*tail.last}), bytesOf({held.last()}));

    // A file holding only a partial record counts as empty.
    folder.writeFile("Data/kdata/SH600000.day", QByteArray(71, '\x7f'));
    QCOMPARE(ReadDayFileTail(file).count, 0);
    QVERIFY(!ReadDayFileTail(file).last);
}

// The new file is the old one's first records, as they were, and the records given after them.
void TestDataFile::replaceDayFileTail_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QByteArray>("cut");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("replaced");
    // held is the number of old records (-1 for no file), cut is the stray tail, kept is how many
    // old records stay, added is how many new ones follow, and replaced is the expected result.
    QTest::newRow("no file") << -1 << QByteArray() << 0 << 2 << true;
    QTest::newRow("the last of many records replaced, new ones after it") << 2500 << QByteArray() << 2499 << 3 << true;
    QTest::newRow("a cut last record goes") << 2500 << QByteArray(40, '\x7f') << 2499 << 1 << true;
    QTest::newRow("nothing kept") << 2500 << QByteArray() << 0 << 1 << true;
    // Asking to keep 2501 records from a file holding 2500 whole ones fails and leaves the file as
    // it was.
    QTest::newRow("fewer records than kept") << 2500 << QByteArray(71, '\x7f') << 2501 << 1 << false;
}

void TestDataFile::replaceDayFileTail()
{
    QFETCH(int, held);
    QFETCH(QByteArray, cut);
    QFETCH(int, kept);
    QFETCH(int, added);
    QFETCH(bool, replaced);
    TempProgramFolder folder;
    QVERIFY(QDir().mkpath(folder.path() + "Data/kdata"));
    // std::max turns the no-file case into zero old records.
    const QList<TDayData> old = days(std::max(held, 0), 40000);
    const QByteArray before = bytesOf(old) + cut;
    if (held >= 0)
        folder.writeFile("Data/kdata/SH600000.day", before);
    // The new records start on the first replaced day, with closes from -5 so they differ from the
    // old ones.
    const QList<TDayData> records = days(added, 40000 + kept, -5);

    QCOMPARE(ReplaceDayFileTail(CacheFileName("SH600000", "day"), kept, records), replaced);
    const QByteArray after = folder.readFile("Data/kdata/SH600000.day");
    if (replaced)
        QCOMPARE(after, bytesOf(old.first(kept)) + bytesOf(records));
    else
        QCOMPARE(after, before);
    // Whether or not the replacement succeeded, only the one cache file remains.
    QCOMPARE(QDir(folder.path() + "Data/kdata").entryList(QDir::Files), QStringList{"SH600000.day"});
}

void TestDataFile::failedDayReplaceKeepsTheOldFile()
{
    // The disk refuses the new file part-way through the records copied from the old one.
    TempProgramFolder folder;
    // 5000 records take 360000 bytes.
    const QByteArray before = bytesOf(days(5000, 40000));
    folder.writeFile("Data/kdata/SH600000.day", before);
    {
        // Copying the 4999 kept records takes 359928 bytes, so the 200000-byte limit is hit
        // part-way through the copy.
        const FileSizeLimit limit(200 * 1000);
        QVERIFY(limit.isSet());
        QVERIFY(!ReplaceDayFileTail(CacheFileName("SH600000", "day"), 4999, days(2, 44999, -5)));
    }
    // The failed replacement leaves the old file byte for byte as it was and leaves no partial
    // file.
    QCOMPARE(folder.readFile("Data/kdata/SH600000.day"), before);
    QCOMPARE(QDir(folder.path() + "Data/kdata").entryList(QDir::Files), QStringList{"SH600000.day"});
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_DataFile.moc"
