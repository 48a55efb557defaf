#include "charts/DataFile.h"

#include "platform/AppPath.h"
#include "platform/Error.h"
#include "platform/ProgramFile.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The first 16-bit word of a record, read as unsigned, is the key the bisection sorts on.
quint16 firstWord(const void *record)
{
    quint16 word = 0;
    std::memcpy(&word, record, sizeof word);
    return word;
}

// Stocks whose days are held in memory at most: each holds at most the days a reply can bring.
constexpr int UncachedStocks = 8;

QHash<QString, QByteArray> &uncachedStore()
{
    static QHash<QString, QByteArray> store;
    return store;
}

QString uncachedKey(const QString &code, const QString &period)
{
    return code.trimmed() + u'\n' + period.trimmed();
}

std::optional<QByteArray> uncachedDays(const QString &code, const QString &period)
{
    const auto found = uncachedStore().constFind(uncachedKey(code, period));
    if (found == uncachedStore().constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

// ---- IDataFile ----

const TDayData *IDataFile::RecordByAge(int age) const
{
    const int count = GetCount();
    if (age < 0 || age >= count)
        return nullptr;
    return DayRecord(count - 1 - age);
}

// ---- TBaseDataFile ----

int TBaseDataFile::GetCount() const
{
    if (!FStream)
        return 0;
    const qsizetype body = FStream->size() - GetHeaderSize();
    const int recordSize = GetRecordSize();
    if (body <= 0 || recordSize <= 0)
        return 0;
    return static_cast<int>(body / recordSize);
}

const char *TBaseDataFile::GetMemory() const
{
    return FStream ? FStream->constData() : nullptr;
}

const void *TBaseDataFile::GetRecord(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return GetRecordPtr(Index);
}

const void *TBaseDataFile::GetRecordPtr(int Index) const
{
    // Reached only through GetRecord, but a pointer past the bytes held is never formed.
    if (!FStream || Index < 0 || Index >= GetCount())
        return nullptr;
    return GetMemory() + GetHeaderSize() + static_cast<qsizetype>(Index) * GetRecordSize();
}

void TBaseDataFile::LoadFromFile(const QString &FileName)
{
    FStream.reset();
    if (ProgramFile::kindOf(FileName) == ProgramFile::Kind::Missing)
        return;
    QFile file;
    if (!ProgramFile::openForReading(file, FileName))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    // Exactly the file's size: readAll would reserve up to twice that, held as long as the file.
    QByteArray bytes(qsizetype(file.size()), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        throw Error(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, file.errorString()));
    bytes.truncate(qsizetype(read));
    FStream = std::move(bytes);
}

bool TBaseDataFile::SaveToFile(const QString &FileName) const
{
    if (!FStream)
        return false;
    // The bytes held are written back as they are, a trailing partial record included, so a
    // save never makes the file shorter than it was read.
    return ReplaceCacheFile(FileName, *FStream);
}

int TBaseDataFile::GetHeaderSize() const
{
    return 0;
}

// ---- TDataFile ----

TDataFile::TDataFile(const QString &Code, const QString &Period)
    : FCode(Code.trimmed())
    , FPeriod(Period.trimmed())
{
    // Loaded here rather than in the base constructor, where the file name and record size of
    // this class would not yet be in force.
    const QString fileName = GetFileName();
    if (!fileName.isEmpty())
        LoadFromFile(fileName);
    else
        FStream = uncachedDays(FCode, FPeriod);
}

QString TDataFile::GetFileName() const
{
    return CacheFileName(FCode, FPeriod);
}

int TDataFile::GetRecordSize() const
{
    return static_cast<int>(sizeof(TDayData));
}

const void *TDataFile::GetRecordPtr(int Index) const
{
    const int count = GetCount();
    if (count == 0)
        return nullptr;
    return TBaseDataFile::GetRecordPtr((Index + GetStartIndex()) % count);
}

const TDayData *TDataFile::FindRecord(quint16 Key) const
{
    if (Key <= 20000)
        return DayRecord(GetCount() - Key - 1);
    return FindRecordPtr(Key, 0, GetCount() - 1);
}

QString TDataFile::GetCode() const
{
    return FCode;
}

int TDataFile::IndexOfKey(quint16 Key) const
{
    return SearchIndex(Key, 0, GetCount() - 1);
}

int TDataFile::SearchIndex(quint16 Key, int Lo, int Hi) const
{
    while (Lo <= Hi) {
        const int mid = static_cast<int>((static_cast<qint64>(Lo) + Hi) >> 1);
        const void *record = GetRecord(mid);
        if (!record)
            return -1;   // bounds outside the records: nothing to compare with
        const quint16 word = firstWord(record);
        if (word == Key)
            return mid;
        if (word > Key)
            Hi = mid - 1;
        else
            Lo = mid + 1;
    }
    return -1;
}

const TDayData *TDataFile::FindRecordPtr(quint16 Key, int Lo, int Hi) const
{
    const int index = SearchIndex(Key, Lo, Hi);
    return index < 0 ? nullptr : DayRecord(index);
}

int TDataFile::GetStartIndex() const
{
    return 0;
}

namespace {

// Calls f(record) for every record in index order, reached in place in the bytes held: from the
// start index to the end of the file, then from its beginning (what GetRecordPtr's wrap gives).
template<typename F>
void forEachDay(const TDataFile &file, F f)
{
    const int count = file.GetCount();
    if (count <= 0)
        return;
    const auto *days = reinterpret_cast<const TDayData *>(file.GetMemory() + file.GetHeaderSize());
    const int start = ((file.GetStartIndex() % count) + count) % count;
    for (int i = start; i < count; ++i)
        f(days[i]);
    for (int i = 0; i < start; ++i)
        f(days[i]);
}

} // namespace

TArrayOfSingle TDataFile::GetCloseArray() const
{
    TArrayOfSingle result(GetCount());
    float *out = result.data();
    forEachDay(*this, [&out](const TDayData &day) { *out++ = day.Close; });
    return result;
}

TArrayOfSingle TDataFile::GetChangeArray() const
{
    // The first element stays 0: the oldest record has no day before it.
    TArrayOfSingle result(GetCount());
    float *out = result.data();
    bool first = true;
    float previous = 0;
    forEachDay(*this, [&](const TDayData &day) {
        const float close = day.Close;
        if (first)
            first = false;
        else
            *out = static_cast<float>(static_cast<long double>(close) - static_cast<long double>(previous));
        ++out;
        previous = close;
    });
    return result;
}

TArrayOfSingle TDataFile::GetVolumeArray() const
{
    TArrayOfSingle result(GetCount());
    float *out = result.data();
    forEachDay(*this, [&out](const TDayData &day) { *out++ = day.Volume; });
    return result;
}

bool TDataFile::Save() const
{
    return FStream ? SaveToFile(GetFileName()) : false;
}

// ---- cache files ----

namespace {

// Whole records copied from an old day file into its replacement at a time.
constexpr qint64 CopyChunkBytes = 1024 * qint64(sizeof(TDayData));

// The new content of a cache file, written beside it under a name of its own and then moved
// over it; removed again unless moved. It is created the way the file itself would be, so it
// gets the mode that the user's umask gives a new file (a temporary file would be owner-only,
// and the rename keeps that mode, locking other users of a shared program folder out of the
// cache).
class CacheTemporaryFile
{
public:
    explicit CacheTemporaryFile(const QString &target) : m_target(target) {}
    ~CacheTemporaryFile()
    {
        m_file.close();
        if (m_created && !m_kept)
            QFile::remove(m_file.fileName());
    }
    CacheTemporaryFile(const CacheTemporaryFile &) = delete;
    CacheTemporaryFile &operator=(const CacheTemporaryFile &) = delete;

    bool open()
    {
        // A name taken by another writer is tried again under another.
        for (int attempt = 0; attempt < 16; ++attempt) {
            m_file.setFileName(m_target + QStringLiteral(".%1")
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                m_created = true;
                return true;
            }
            if (!m_file.exists())
                return false;
        }
        return false;
    }
    bool append(const char *data, qint64 size) { return m_file.write(data, size) == size; }
    // Closes the file and moves it over the target; false when any of its content was not
    // written or the move failed. No flush to the disk first: the cache is fetched again when
    // lost, and a refresh should not wait for the disk.
    bool replaceTarget()
    {
        const bool written = m_file.flush();
        m_file.close();
        if (!written || m_file.error() != QFileDevice::NoError)
            return false;
        const QByteArray from = QFile::encodeName(m_file.fileName());
        const QByteArray to = QFile::encodeName(m_target);
        if (std::rename(from.constData(), to.constData()) != 0) {
            // Where a rename does not replace (Windows), the old file goes first.
            if (!QFile::exists(m_target) || !QFile::remove(m_target) || std::rename(from.constData(), to.constData()) != 0)
                return false;
        }
        m_kept = true;
        return true;
    }

private:
    QString m_target;
    QFile m_file;
    bool m_created = false;
    bool m_kept = false;
};

QByteArray bytesOf(const QList<TDayData> &days)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(days.constData()),
                                   days.size() * qsizetype(sizeof(TDayData)));
}

// Copies the first `bytes` of a file into the replacement, one bounded chunk at a time.
bool copyLeading(QFile &from, qint64 bytes, CacheTemporaryFile &to)
{
    QByteArray chunk(qsizetype(std::min(bytes, CopyChunkBytes)), Qt::Uninitialized);
    for (qint64 left = bytes; left > 0;) {
        const qint64 size = std::min(left, CopyChunkBytes);
        if (from.read(chunk.data(), size) != size || !to.append(chunk.constData(), size))
            return false;
        left -= size;
    }
    return true;
}

} // namespace

bool ReplaceCacheFile(const QString &fileName, const QByteArray &content)
{
    // Whatever is in the way of the file stays as it is: a rename would replace a named pipe.
    if (fileName.isEmpty() || ProgramFile::kindOf(fileName) == ProgramFile::Kind::InTheWay)
        return false;
    // A temporary file beside it, renamed over it: a crash leaves the old file or the new one,
    // never a cut one.
    CacheTemporaryFile file(fileName);
    return file.open() && file.append(content.constData(), content.size()) && file.replaceTarget();
}

DayFileTail ReadDayFileTail(const QString &fileName)
{
    if (ProgramFile::kindOf(fileName) == ProgramFile::Kind::Missing)
        return {};
    QFile file;
    if (!ProgramFile::openForReading(file, fileName))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    DayFileTail tail;
    tail.count = int(file.size() / qint64(sizeof(TDayData)));
    if (tail.count == 0)
        return tail;
    TDayData last;
    if (!file.seek(qint64(tail.count - 1) * qint64(sizeof last))
        || file.read(reinterpret_cast<char *>(&last), sizeof last) != qint64(sizeof last))
        throw Error(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    tail.last = last;
    return tail;
}

bool ReplaceDayFileTail(const QString &fileName, int kept, const QList<TDayData> &records)
{
    if (kept < 0 || fileName.isEmpty() || ProgramFile::kindOf(fileName) == ProgramFile::Kind::InTheWay)
        return false;
    const qint64 keptBytes = qint64(kept) * qint64(sizeof(TDayData));
    QFile old;
    if (keptBytes > 0 && (!ProgramFile::openForReading(old, fileName) || old.size() < keptBytes))
        return false;
    CacheTemporaryFile file(fileName);
    if (!file.open() || !copyLeading(old, keptBytes, file))
        return false;
    old.close();
    const QByteArray added = bytesOf(records);
    return file.append(added.constData(), added.size()) && file.replaceTarget();
}

TArrayTikData ReadTikFile(const QString &fileName)
{
    QFile file;
    if (!ProgramFile::openForReading(file, fileName))
        return {};
    const QByteArray bytes = file.readAll();
    // Only whole records count; a cut last record is dropped.
    const qsizetype count = bytes.size() / qsizetype(sizeof(TTikData));
    TArrayTikData ticks(count);
    if (count > 0)
        std::memcpy(ticks.data(), bytes.constData(), count * sizeof(TTikData));
    return ticks;
}

bool WriteTikFile(const QString &fileName, const TArrayTikData &ticks)
{
    return ReplaceCacheFile(fileName,
                            QByteArray(reinterpret_cast<const char *>(ticks.constData()),
                                       ticks.size() * qsizetype(sizeof(TTikData))));
}

bool WriteDayFile(const QString &fileName, const QList<TDayData> &days)
{
    return ReplaceCacheFile(fileName, bytesOf(days));
}

bool NamesCacheFile(const QString &code)
{
    if (code.isEmpty())
        return false;
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

QString CacheFileName(const QString &code, const QString &extension)
{
    if (!NamesCacheFile(code))
        return {};
    const QString fileName = AppPath + QStringLiteral("Data/kdata/") + code + QLatin1Char('.') + extension;
    // A file can serve as the cache only when the client may read it and replace it: anything
    // else there (a directory, a named pipe, a device, a file of another user) is left alone,
    // and the stock is held in memory as one whose code names no file.
    if (ProgramFile::kindOf(fileName) != ProgramFile::Kind::Missing && !ProgramFile::isUsable(fileName))
        return {};
    return fileName;
}

void KeepUncachedDays(const QString &code, const QString &period, const QList<TDayData> &days)
{
    QHash<QString, QByteArray> &store = uncachedStore();
    const QString key = uncachedKey(code, period);
    if (!store.contains(key) && store.size() >= UncachedStocks)
        store.erase(store.begin());
    store.insert(key, QByteArray(reinterpret_cast<const char *>(days.constData()),
                                 days.size() * qsizetype(sizeof(TDayData))));
}
