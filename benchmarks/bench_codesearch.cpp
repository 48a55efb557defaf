// One prefix search over the demo's Shanghai/Shenzhen code table (over 3,000 rows), from the
// start of its thread to the posted WM_STOCKMATCHES event. Goal: median under 1 ms.

#include "service/CodeTable.h"
#include "service/GetCodeThread.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "support/BenchGoal.h"
#include "support/DemoBench.h"
#include "support/Median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 201;

class Receiver : public QWidget
{
public:
    QEventLoop *loop = nullptr;
    qint64 arrivedNs = 0;
    QElapsedTimer *clock = nullptr;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == WM_STOCKMATCHES) {
            arrivedNs = clock->nsecsElapsed();
            if (loop)
                loop->quit();
            return true;
        }
        return QWidget::event(event);
    }
};

// The measurement, against the demo service and a program folder that names it.
int benchmark(DemoBench &bench)
{
    const QString reply = CallSoap(QStringLiteral("getstocklist4type"),
                                   {QStringLiteral("demo"), QStringLiteral("stock888"), QStringLiteral("stock")});
    bench.folder.writeFile(QStringLiteral("codetable.dat"), ZipString(reply.toLatin1(), false));
    if (!LoadCodeTable() || CodeTable.size() < 3000) {
        std::fprintf(stderr, "the demo's code table did not load\n");
        return 1;
    }

    Receiver mainForm;
    QElapsedTimer clock;
    clock.start();
    mainForm.clock = &clock;
    setStockMatchesReceiver(&mainForm);

    // Keys of every kind: a run of codes, a short code, a name, and one that walks the whole table.
    const QStringList keys{QStringLiteral("600"), QStringLiteral("sz3"), QStringLiteral("中国"), QStringLiteral("999")};
    QList<double> all;
    for (const QString &key : keys) {
        QList<double> times;
        for (int run = 0; run < Runs; ++run) {
            QEventLoop loop;
            mainForm.loop = &loop;
            const qint64 start = clock.nsecsElapsed();
            (new TGetCodeThread(key, QStringLiteral("SHSZ")))->start();
            loop.exec();
            times.append((mainForm.arrivedNs - start) / 1e6);
            QCoreApplication::processEvents();  // lets the finished threads free themselves
        }
        // The first search also works out the code page 936 forms once; it is not typical.
        times.removeFirst();
        std::printf("key %s: median %.3f ms (%lld matches)\n", qPrintable(key), median(times),
                    qlonglong(StockMatches().count(u'|')));
        all += times;
    }
    std::printf("rows: %lld\n", qlonglong(CodeTable.size()));
    const double search = median(all);
    setStockMatchesReceiver(nullptr);
    return reportGoal("bench_codesearch", search < 1.0, QStringLiteral("code search median < 1 ms"),
                      QStringLiteral("%1 ms").arg(search, 0, 'f', 3));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runAgainstDemo("bench_codesearch", benchmark);
}
