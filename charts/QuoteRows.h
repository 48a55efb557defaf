#pragma once

// Reading the service's quote replies (the snapshot, day rows and minute rows) into the cache
// records. Plain functions on the unpacked text, so that they run without a window.

#include "charts/DayData.h"
#include "charts/MarketDescription.h"
#include "charts/QuoteSnapshot.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace QuoteRows {

// More records than these are not taken in: no stock has that much history, and no trading
// day has more minutes than a day.
constexpr int MaxDayRecords = 100000;
constexpr int MaxMinuteRecords = 24 * 60;

constexpr int SnapshotFields = 37;
constexpr int DayRowFields = 18;
constexpr int MinuteRowFields = 19;

// The most a reply can hold once unpacked, from its longest legal row: every field at most
// MaxFieldBytes with its separator (a Single's whole range in decimals with a sign and six
// decimals is 47 characters; dates, times, codes and names are shorter). A packed reply that
// unpacks beyond its bound is refused while it is unpacked, before it takes the memory.
constexpr qsizetype MaxFieldBytes = 48;
constexpr qsizetype MaxSnapshotBytes = SnapshotFields * MaxFieldBytes;
constexpr qsizetype MaxDayReplyBytes = qsizetype(MaxDayRecords) * DayRowFields * MaxFieldBytes;
constexpr qsizetype MaxMinuteReplyBytes = qsizetype(MaxMinuteRecords) * MinuteRowFields * MaxFieldBytes;

// A number field: decimal text; text that does not convert, or a value that is not finite
// (also once stored as a Single), counts as 0.
float Number(QStringView field);
// A date, or date and time, field as a day number. Throws Error when it does not convert.
double DateTime(QStringView field);

// The snapshot ("HQ0"): nothing when it has fewer than 37 fields or its time does not convert.
std::optional<TQuoteSnapshot> ReadSnapshot(const QString &text);

// One day row ("HQFQ"): false, and the record untouched, when the row has fewer than 18
// fields. Throws Error when its date does not convert.
bool ReadDayRow(const QList<QStringView> &fields, TDayData &day);

// The last day a day or minute row may be dated: the client's tomorrow, a day allowed for
// the service's time zone. A row dated later cannot be a quote yet.
QDate LatestQuoteDay();

enum class DayReplyRead {
    Taken,        // the records are the reply's
    Contradicts,  // the reply disagrees with the records held: the cache is not the service's
    Refused,      // the reply cannot be a day history, whatever is held
};
struct DayReply
{
    DayReplyRead read = DayReplyRead::Refused;
    QList<TDayData> records;   // from index `last` on, when taken
};
// The longest row a day reply may hold: every field read at its longest. Longer rows, or more
// fields than that, are no day rows.
constexpr qsizetype MaxDayRowBytes = DayRowFields * MaxFieldBytes;
// Reads a day reply (its unpacked code page 936 bytes) sent for index `last`, when only the
// record held at `last` is at hand (`heldAtLast`, nullptr when none is held there). The reply
// begins with the record at `last`; each full row replaces or appends the record at the next
// index, and a short row stores nothing and takes no index.
// - Contradicts: a record is held at `last` and the first full row is not of its day, or the
//   reply holds no full row at all (the service no longer has that record).
// - Refused: the rows' days do not strictly increase, a row is dated after `latest` (or on no
//   calendar day), a row is longer than MaxDayRowBytes, or the rows (counted on the bytes,
//   before anything is decoded) would make the history longer than MaxDayRecords.
// Throws Error when a date does not convert.
DayReply ReadDayReply(int last, const TDayData *heldAtLast, QByteArrayView bytes, const QDate &latest);

enum class MinuteRow { Empty, Read, Failed };
// One minute row ("HQMB"): Empty for a row without fields, Failed for 1 to 18 fields or a
// time that does not convert (the record is then untouched).
MinuteRow ReadMinuteRow(const QList<QStringView> &fields, TTikData &tick);

enum class MinuteMerge { Taken, Failed, Contradicts, Refused };
// Adds the rows of a minute reply to the records held, from index `count` on. Failed: a row
// could not be read; the rows before it stay, no half-filled record is kept. Contradicts: the
// first row is not timed after the last record held. Refused: the count does not fit the
// records held, a row is not timed after the row before it, a row is dated after `latest`, or
// the reply would make the records longer than a trading day can be. Nothing changes unless
// Taken or Failed.
MinuteMerge AppendMinuteRows(TArrayTikData &ticks, int count, const QString &text, const QDate &latest);

// A line of the trade list: time, price and volume of the record.
QString TradeLine(const TTikData &tick);

// Where a minute record is drawn: its time, the afternoon's moved earlier to close the break.
double ChartX(double time, const TMarketDescription &market);

} // namespace QuoteRows
