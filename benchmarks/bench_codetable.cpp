// What a code-table reply costs the window at login: the time the main thread spends taking the
// reply into the table file (the login's step) and loading the file (the main window's step),
// and the resident memory that this adds at its peak. Each case runs in a child process of its
// own, which makes the reply first and then measures from the peak reached so far (VmHWM); a
// normal table of 5,000 stocks is the baseline.
//
// Goal: a reply within the code-table bound stalls the window at most 0.5 s in either step and
// adds at most a small multiple of the table's own byte bound at its peak (20 times its
// 2,500,000 bytes, 50 MB: the unpacked bytes, their text, the rows and the records); a reply
// beyond it costs no more, because it is unpacked no further than that bound.

#include "platform/AppPath.h"
#include "service/CodeTable.h"
#include "support/BenchGoal.h"
#include "support/ChildFields.h"
#include "support/PeakMemory.h"
#include "support/PackedRepeat.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 MB = 1000 * 1000;
constexpr qint64 StallGoalMs = 500;
constexpr qint64 PeakGoalBytes = 20 * MaxCodeTableBytes;

// A row at its longest: every field at its capacity, then CR LF.
const QByteArray LongestRow = "SH|SH600001|600001|SH600001|ABCDEFGHIJKLMNOPQRST\r\n";

struct Case
{
    const char *name;
    QByteArray (*reply)();
};

const Case Cases[] = {
    {"normal table, 5,000 rows", [] { return packedRepeat({}, LongestRow, 5000 * LongestCodeTableRow); }},
    {"longest rows up to the bound", [] { return packedRepeat({}, LongestRow, MaxCodeTableBytes); }},
    {"tiny rows up to the bound", [] { return packedRepeat({}, "1|2|3|4|5\r", MaxCodeTableBytes); }},
    {"one field up to the bound", [] { return packedRepeat({}, "x", MaxCodeTableBytes); }},
    {"250 MB bomb", [] { return packedRepeat({}, LongestRow, 250 * MB); }},
};

// The child: one reply taken in and the table loaded; prints the peak added, both times in
// milliseconds, whether the file was replaced and the rows loaded.
int runCase(int index)
{
    const TempProgramFolder folder;
    folder.writeFile(QStringLiteral("codetable.dat"), "SH|SH600000|600000|600000|PFYH\r");
    const QString reply = QString::fromLatin1(Cases[index].reply());
    const qint64 before = peakResidentBytes();

    QElapsedTimer clock;
    clock.start();
    const bool stored = StoreCodeTableReply(folder.file(QStringLiteral("codetable.dat")), reply);
    const qint64 storeMs = clock.restart();
    const bool loaded = LoadCodeTable();
    const qint64 loadMs = clock.elapsed();

    return printChildNumbers(
        {peakResidentBytes() - before, storeMs, loadMs, stored ? 1 : 0, loaded ? CodeTable.size() : -1});
}

struct Measurement
{
    bool finished = false;
    qint64 added = 0;
    qint64 storeMs = 0;
    qint64 loadMs = 0;
    bool stored = false;
    qint64 rows = 0;
};

Measurement measure(int index)
{
    const std::optional<QList<qint64>> n = runSelfForNumbers({QString::number(index)}, 5, 300000);
    if (!n)
        return {};
    return {true, n->at(0), n->at(1), n->at(2), n->at(3) == 1, n->at(4)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<QStringList> child = measuredChildArguments(argc, argv))
        return runCase(child->value(0).toInt());

    std::printf("code-table bound: %lld rows, %lld bytes\n", static_cast<long long>(MaxCodeTableRows),
                static_cast<long long>(MaxCodeTableBytes));
    bool ok = true;
    qint64 worstStall = 0;
    qint64 worstAdded = 0;
    for (int i = 0; i < int(std::size(Cases)); ++i) {
        const Measurement m = measure(i);
        if (!m.finished) {
            std::printf("%-30s did not finish (crashed or hung)\n", Cases[i].name);
            ok = false;
            continue;
        }
        const qint64 stall = std::max(m.storeMs, m.loadMs);
        worstStall = std::max(worstStall, stall);
        worstAdded = std::max(worstAdded, m.added);
        const bool within = stall <= StallGoalMs && m.added <= PeakGoalBytes;
        ok = ok && within;
        std::printf("%-30s take %4lld ms  load %4lld ms  peak +%6.1f MB  %s, %lld rows loaded  %s\n", Cases[i].name,
                    static_cast<long long>(m.storeMs), static_cast<long long>(m.loadMs), double(m.added) / MB,
                    m.stored ? "replaced" : "kept", static_cast<long long>(m.rows), within ? "ok" : "OVER");
    }
    return reportGoal("bench_codetable", ok,
                      QStringLiteral("every code-table reply stalls at most %1 ms and adds at most %2 MB").arg(StallGoalMs).arg(PeakGoalBytes / MB),
                      QStringLiteral("worst stall %1 ms, worst peak +%2 MB").arg(worstStall).arg(double(worstAdded) / MB, 0, 'f', 1));
}
