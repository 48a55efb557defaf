// The heap a chart window holds for its stock, counted by the allocator itself (every malloc,
// realloc and free of the process, Qt's containers included), and its peak while the stock is
// reloaded, refreshed (the window's own refresh: the quote and a day reply through the real
// request thread, then the day file read again) or another one is opened.
//
// Goal: an open stock of 1,000,000 day records holds at most 1.1 x (its day file + its eleven
// indicator arrays), and reloading or refreshing it, or opening another stock of that size,
// peaks at no more than that. After the big stock, a stock of 100,000 records holds no more
// than its own 1.1 x (file + indicators): nothing of the bigger one stays reserved.
// A day reply is taken in only up to 100,000 records held, so the refresh of the big stock is
// refused once the reply is read; the refresh that is taken in and rewrites the file is
// measured on a stock at that bound, against its own 1.1 x.
//
// Goal: a day reply near the bound of what a day reply may unpack to (86.4 MB of tiny rows,
// "1^" 43 million times, about 100 KB packed) adds at most 200 MB at its peak while it is
// refused.

#include "charts/DrawStockUnit.h"
#include "charts/QuoteLoaders.h"
#include "charts/QuoteRows.h"
#include "platform/Clock.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/StringZip.h"
#include "support/BenchGoal.h"
#include "support/GeneratedStock.h"
#include "support/HostileServer.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <atomic>
#include <cstdio>

// ---- counting allocator: the C library's own, with the live bytes and their peak counted ----

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *pointer);
}

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void *counted(void *pointer)
{
    if (!pointer)
        return pointer;
    const auto size = static_cast<long long>(malloc_usable_size(pointer));
    const long long now = g_live.fetch_add(size) + size;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return pointer;
}

void uncounted(void *pointer)
{
    if (pointer)
        g_live.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)));
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void *calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}
void *realloc(void *pointer, size_t size)
{
    // A large block grows in place or is remapped; it is counted once, at its new size.
    const size_t before = pointer ? malloc_usable_size(pointer) : 0;
    void *moved = __libc_realloc(pointer, size);
    if (moved || size == 0) {
        g_live.fetch_sub(static_cast<long long>(before));
        counted(moved);
    }
    return moved;
}
void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void **pointer, size_t alignment, size_t size)
{
    void *block = counted(__libc_memalign(alignment, size));
    if (!block)
        return 12;   // ENOMEM
    *pointer = block;
    return 0;
}
void free(void *pointer)
{
    uncounted(pointer);
    __libc_free(pointer);
}
}

// ---- the measurement ----

namespace {

constexpr int BigRecords = 1'000'000;
constexpr int SmallRecords = 100'000;
// A stock at the bound of what a day reply is taken into, and the rows its refresh brings:
// the last one held again and four new days.
constexpr int NewDays = 4;
constexpr int BoundRecords = QuoteRows::MaxDayRecords - 1 - NewDays;
const QDate LastHeld(2026, 12, 11);
constexpr double Goal = 1.1;
constexpr double MiB = 1024.0 * 1024.0;
constexpr double NearBoundGoalMB = 200;

long long live()
{
    return g_live.load();
}

// The peak of the live bytes from now on.
void restartPeak()
{
    g_peak.store(g_live.load());
}

long long peak()
{
    return g_peak.load();
}

// What a stock needs: its day file and the eleven indicator arrays of one Single a record.
double needed(int records)
{
    return double(records) * sizeof(TDayData) + 11.0 * records * sizeof(float);
}

bool report(const char *what, long long bytes, int records)
{
    const double allowance = Goal * needed(records);
    const bool met = double(bytes) <= allowance;
    std::printf("%-46s %8.1f MiB of %8.1f MiB needed: %.2f x (goal <= %.1f x) %s\n", what, bytes / MiB,
                needed(records) / MiB, bytes / needed(records), Goal, met ? "met" : "MISSED");
    reportGoal("bench_chartmemory", met, QStringLiteral("%1 <= %2 x (file + indicators)").arg(QLatin1String(what)).arg(Goal),
               QStringLiteral("%1 x").arg(bytes / needed(records), 0, 'f', 2));
    return met;
}

// The day reply every stock here gets: the last day held (LastHeld) again, then NewDays
// trading days after it, packed as the service packs it.
QByteArray dayReply()
{
    QStringList rows;
    QDate date = LastHeld;
    for (int i = 0; i <= NewDays; ++i) {
        while (date.dayOfWeek() > 5)
            date = date.addDays(1);
        rows.append(QStringLiteral("SH600103|%1|10.00|10.50|9.80|10.20|1000000|10000000|1|1|1|1|2.00|2.00|2.00|2.00|2.00|2.00")
                        .arg(date.toString(QStringLiteral("yyyy-MM-dd"))));
        date = date.addDays(1);
    }
    return ZipString(Gbk::encode(rows.join(u'^')), true);
}

// A refresh as the window's timer runs it on the day page; true when the day reply was taken
// in (the stock holds more records afterwards).
bool refresh(TDrawStockForm &form)
{
    const int before = form.State().Count();
    form.RefreshTimerTimer();
    return form.State().Count() > before;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TempProgramFolder folder;
    {
        const QList<TDayData> big = generateStock(BigRecords, 5);
        writeStockDays(folder, QStringLiteral("SH600100"), big);
        writeStockDays(folder, QStringLiteral("SH600101"), big);
        writeStockDays(folder, QStringLiteral("SH600102"), big.last(SmallRecords));
        writeStockDays(folder, QStringLiteral("SH600103"), big.last(BoundRecords));
    }
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    // The replies' newest day is tomorrow's at the latest.
    Clock::setFixed(QDateTime(LastHeld.addDays(7), QTime(15, 10)));
    // The service, started once the files are written: it lives a minute.
    HostileServer service(HostileServer::Answer::Result);
    service.setResult(dayReply());
    folder.setSetting(QStringLiteral("servicehost"), service.baseUrl());

    // The window opens its market's first stock at creation; none is cached here, so the
    // chart starts empty.
    TDrawStockForm form;
    form.resize(1200, 700);
    // A refresh asks only while the window shows.
    form.show();
    // The request thread and what it keeps for the life of the process, set up by a first call.
    LoadQuote(form, form.State().FCode);
    const long long empty = live();
    bool allMet = true;

    form.LoadStock(QStringLiteral("SH600100"));
    if (form.State().Count() != BigRecords) {
        std::fprintf(stderr, "the big stock opened with %d records, not %d\n", form.State().Count(), BigRecords);
        return 2;
    }
    allMet &= report("open stock, 1,000,000 records", live() - empty, BigRecords);

    restartPeak();
    form.LoadStock(QStringLiteral("SH600100"));
    allMet &= report("peak while reloading it", peak() - empty, BigRecords);

    restartPeak();
    const bool bigTaken = refresh(form);
    allMet &= report("peak while refreshing it", peak() - empty, BigRecords);
    std::printf("  (its reply was %s)\n", bigTaken ? "taken in" : "refused: more records held than a reply is taken into");

    restartPeak();
    form.LoadStock(QStringLiteral("SH600101"));
    allMet &= report("peak while opening another of that size", peak() - empty, BigRecords);

    form.LoadStock(QStringLiteral("SH600102"));
    allMet &= report("then a stock of 100,000 records", live() - empty, SmallRecords);

    const QString bound = QStringLiteral("SH600103");
    form.LoadStock(bound);
    restartPeak();
    const bool boundTaken = refresh(form);
    if (!boundTaken || form.State().Count() != BoundRecords + NewDays) {
        std::fprintf(stderr, "the refresh at the bound was %s and left %d records, not %d\n",
                     boundTaken ? "taken" : "refused", form.State().Count(), BoundRecords + NewDays);
        return 2;
    }
    allMet &= report("peak refreshing 99,999, the file rewritten", peak() - empty, BoundRecords + NewDays);

    // The near-bound day reply, taken in as the day loader takes a reply in hand.
    QString nearBound;
    {
        const QByteArray rows = QByteArray("1^").repeated(qsizetype(QuoteRows::MaxDayReplyBytes / 2));
        nearBound = QString::fromLatin1(ZipString(rows, true));
    }
    const long long before = live();
    restartPeak();
    QElapsedTimer stall;
    stall.start();
    const ReplyTaken nearBoundTaken = TakeDayReply(bound, QStringLiteral("day"), DayFileTail{}, nearBound);
    const double stallMs = stall.nsecsElapsed() / 1e6;
    const double addedMB = double(peak() - before) / 1e6;
    if (nearBoundTaken != ReplyTaken::NotTaken) {
        std::fprintf(stderr, "the near-bound day reply was not refused\n");
        return 2;
    }
    std::printf("near-bound day reply (%.1f MB unpacked, %lld bytes packed): peak +%.1f MB, %.0f ms\n",
                QuoteRows::MaxDayReplyBytes / 1e6, qlonglong(nearBound.size()), addedMB, stallMs);
    allMet &= reportGoal("bench_chartmemory", addedMB <= NearBoundGoalMB,
                         QStringLiteral("near-bound day reply of tiny rows adds <= %1 MB at its peak").arg(NearBoundGoalMB),
                         QStringLiteral("%1 MB").arg(addedMB, 0, 'f', 1)) == 0;

    return allMet ? 0 : 1;
}
