#pragma once

#include "charts/DayData.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A cache file of fixed-size records read whole into memory once; records are reached in place.
class IBaseDataFile
{
public:
    virtual ~IBaseDataFile() = default;

    virtual int GetCount() const = 0;
    virtual QString GetFileName() const = 0;
    virtual const char *GetMemory() const = 0;
    virtual int GetHeaderSize() const = 0;
    // nullptr when Index < 0 or Index >= GetCount().
    virtual const void *GetRecord(int Index) const = 0;
    virtual int GetRecordSize() const = 0;
    virtual void LoadFromFile(const QString &FileName) = 0;
    virtual bool SaveToFile(const QString &FileName) const = 0;
    virtual const void *GetRecordPtr(int Index) const = 0;
};

// A stock's day file ("Data/kdata/<code>.<period>"), held through std::shared_ptr<IDataFile>.
class IDataFile : public virtual IBaseDataFile
{
public:
    // Key <= 20000: the record Key trading days before the newest (0 is the newest), nullptr
    // when the file has Key records or fewer. Key > 20000: the key bisection over the records.
    virtual const TDayData *FindRecord(quint16 Key) const = 0;
    virtual QString GetCode() const = 0;
    virtual int IndexOfKey(quint16 Key) const = 0;
    virtual int SearchIndex(quint16 Key, int Lo, int Hi) const = 0;
    virtual TArrayOfSingle GetCloseArray() const = 0;
    virtual TArrayOfSingle GetChangeArray() const = 0;
    virtual TArrayOfSingle GetVolumeArray() const = 0;
    virtual bool Save() const = 0;

    // The record of a signed age (0 the newest), nullptr for age < 0 or age >= GetCount().
    // The charts use this for bar positions, which may lie right of the newest bar: it answers
    // what FindRecord answers for such a position of a day file, without the 16-bit wrap.
    const TDayData *RecordByAge(int age) const;
    // The record of an index (0 the oldest) as a day record; nullptr out of range.
    const TDayData *DayRecord(int Index) const { return static_cast<const TDayData *>(GetRecord(Index)); }
};

class TBaseDataFile : public virtual IBaseDataFile
{
public:
    TBaseDataFile() = default;
    ~TBaseDataFile() override = default;

    TBaseDataFile(const TBaseDataFile &) = delete;
    TBaseDataFile &operator=(const TBaseDataFile &) = delete;

    int GetCount() const override;
    const char *GetMemory() const override;
    const void *GetRecord(int Index) const override;
    const void *GetRecordPtr(int Index) const override;
    void LoadFromFile(const QString &FileName) override;
    // Replaces the file whole (written beside it, then renamed over it); false when nothing is
    // held or the write failed.
    bool SaveToFile(const QString &FileName) const override;
    int GetHeaderSize() const override;

protected:
    // The file's bytes; empty when no file was loaded.
    std::optional<QByteArray> FStream;
};

class TDataFile final : public TBaseDataFile, public IDataFile
{
public:
    // Trims code and period, then reads AppPath + "Data/kdata/" + code + "." + period whole
    // (for a code that names no usable cache file, the days kept by KeepUncachedDays). Throws
    // Error when the file cannot be read after all.
    TDataFile(const QString &Code, const QString &Period);

    QString GetFileName() const override;
    int GetRecordSize() const override;
    const void *GetRecordPtr(int Index) const override;

    const TDayData *FindRecord(quint16 Key) const override;
    QString GetCode() const override;
    int IndexOfKey(quint16 Key) const override;
    int SearchIndex(quint16 Key, int Lo, int Hi) const override;
    TArrayOfSingle GetCloseArray() const override;
    TArrayOfSingle GetChangeArray() const override;
    TArrayOfSingle GetVolumeArray() const override;
    bool Save() const override;

    virtual const TDayData *FindRecordPtr(quint16 Key, int Lo, int Hi) const;
    virtual int GetStartIndex() const;

private:
    QString FCode;
    QString FPeriod;
};

// Writes the bytes as the whole new content of a cache file: into a temporary file beside it,
// then renamed over it, so a crash never leaves a cut file. False when the write failed
// (e.g. the folder is missing).
bool ReplaceCacheFile(const QString &fileName, const QByteArray &content);

// Minute records: a ".tik" file read whole (a trailing partial record is dropped) and written
// whole. A missing or unreadable file gives no records.
TArrayTikData ReadTikFile(const QString &fileName);
bool WriteTikFile(const QString &fileName, const TArrayTikData &ticks);
// Day records: the same for a ".day" file.
bool WriteDayFile(const QString &fileName, const QList<TDayData> &days);

// What a day refresh learns of a day file before it asks for more, without reading the file
// whole: the number of whole records (a cut last record is not counted) and the last of them.
struct DayFileTail
{
    int count = 0;
    std::optional<TDayData> last;   // the record at count - 1; none when count is 0
};
// No file: no records. Throws Error when the file exists but cannot be read.
DayFileTail ReadDayFileTail(const QString &fileName);
// Replaces a day file (as ReplaceCacheFile does) by its own first `kept` records followed by
// `records`; the kept ones are copied from the old file a bounded chunk at a time. False, the
// old file as it was, when it holds fewer than `kept` whole records or the write failed.
bool ReplaceDayFileTail(const QString &fileName, int kept, const QList<TDayData> &records);

// A code names a cache file only when it is ASCII letters and digits, as every market's codes
// are; any other code from the service could lead the name out of the cache folder.
bool NamesCacheFile(const QString &code);
// AppPath + "Data/kdata/" + code + "." + extension; empty when the code names no cache file, or
// when something there is no file the client may read and replace (a directory, a named pipe, a
// device, a file without permission): the stock is then held in memory, and the thing in the way
// left alone. Every reader and writer above takes an empty name as a file that is not there and
// cannot be written, and none of them replaces or blocks on anything that is no regular file.
QString CacheFileName(const QString &code, const QString &extension);

// The day records of a stock whose code names no usable cache file, held for the run in the file's
// place: a TDataFile of that code and period holds these bytes.
void KeepUncachedDays(const QString &code, const QString &period, const QList<TDayData> &days);
