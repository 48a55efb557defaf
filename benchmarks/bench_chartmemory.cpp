// The heap a chart window holds for its stock, counted by the allocator itself (every malloc,
// realloc and free of the process, Qt's containers included), and its peak while the stock is
// reloaded (what every day refresh does) or another one is opened.
//
// Goal: an open stock of 1,000,000 day records holds at most 1.1 x (its day file + its eleven
// indicator arrays), and reloading it, or opening another stock of that size, peaks at no more
// than that. After the big stock, a stock of 100,000 records holds no more than its own
// 1.1 x (file + indicators): nothing of the bigger one stays reserved.

#include "charts/DrawStockUnit.h"
#include "support/BenchGoal.h"
#include "support/GeneratedStock.h"
#include "support/TempProgramFolder.h"

#include <QApplication>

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
constexpr double Goal = 1.1;
constexpr double MiB = 1024.0 * 1024.0;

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
    }

    // The window opens its market's first stock at creation; none is cached here, so the
    // chart starts empty.
    TDrawStockForm form;
    form.resize(1200, 700);
    const long long empty = live();
    bool allMet = true;

    form.LoadStock(QStringLiteral("SH600100"));
    allMet &= report("open stock, 1,000,000 records", live() - empty, BigRecords);

    restartPeak();
    form.LoadStock(QStringLiteral("SH600100"));
    allMet &= report("peak while reloading it", peak() - empty, BigRecords);

    restartPeak();
    form.LoadStock(QStringLiteral("SH600101"));
    allMet &= report("peak while opening another of that size", peak() - empty, BigRecords);

    form.LoadStock(QStringLiteral("SH600102"));
    allMet &= report("then a stock of 100,000 records", live() - empty, SmallRecords);

    return allMet ? 0 : 1;
}
