// The client's own work per refresh, from the reply in hand to the file written and the chart
// drawn, measured directly on the main thread (no service call):
// - a day load of 5,000 rows (unpack, read, the day file rewritten, LoadStock), beside its
//   floor: unpacking the same reply with ZipString plus one plain split. Goal: at most 3x.
// - a minute load of a whole day (240 records) with the minute chart redrawn, beside its
//   floor: unpacking and splitting the same reply into rows and fields with the service's own
//   routines, plus QCustomPlot's replot of a plain plot (one graph of the same points, the
//   minute chart's size). Goal: at most 1.5x. The floor holds none of the client's own chart
//   code, so making the chart faster or slower moves only the load.
// Both loads write into an empty cache folder, as a first load of the day does. Each goal is
// judged on the median ratio of five runs, each run the ratio of two medians.

#include "charts/DataFile.h"
#include "charts/DayChartState.h"
#include "charts/DrawStockUnit.h"
#include "charts/QuoteLoaders.h"
#include "charts/QuoteRows.h"
#include "charts/TickChart.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/ReplyText.h"
#include "service/StringZip.h"
#include "support/BenchGoal.h"
#include "support/Median.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <qcustomplot.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int DayRows = 5000;
constexpr int MinuteRows = 240;
constexpr int Runs = 31;
// One run's ratio moves with what the machine does meanwhile; their median much less.
constexpr int RatioRuns = 5;
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 10));

quint32 g_state = 20261211;
quint32 next()
{
    g_state = g_state * 1664525u + 1013904223u;
    return g_state >> 8;
}

QString price(quint32 cents)
{
    return QString::number(cents / 100.0, 'f', 2);
}

// Day rows as the service writes them: code|date|open|high|low|close|volume|turnover|sb1..sb10.
QString dayReplyText(const QString &code)
{
    QStringList rows;
    QDate date(2007, 1, 1);
    for (int i = 0; i < DayRows; ++i) {
        while (date.dayOfWeek() > 5)
            date = date.addDays(1);
        const quint32 close = 1000 + next() % 2000;
        QStringList fields{code, date.toString(QStringLiteral("yyyy-MM-dd")), price(close - 10), price(close + 30),
                           price(close - 40), price(close), QString::number(next() % 90000000),
                           QString::number(next() % 900000000)};
        for (int s = 0; s < 4; ++s)
            fields.append(QString::number(int(next() % 200) - 100));
        for (int s = 4; s < 10; ++s)
            fields.append(price(next() % 5000));
        rows.append(fields.join(u'|'));
        date = date.addDays(1);
    }
    return rows.join(u'^');
}

// A whole day of minute rows: code|time|price|average|turnover|volume|day volume|3 bids|3 asks.
QString minuteReplyText(const QString &code)
{
    QStringList rows;
    QTime time(9, 30);
    for (int i = 0; i < MinuteRows; ++i) {
        if (time == QTime(11, 30))
            time = QTime(13, 0);
        const quint32 cents = 2700 + next() % 60;
        QStringList fields{code, QDateTime(Now.date(), time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           price(cents), QString::number(cents / 100.0, 'f', 3), QString::number(next() % 9000000),
                           QString::number(next() % 9000), QString::number(i * 3000)};
        for (int level = 0; level < 6; ++level) {
            fields.append(price(cents + level));
            fields.append(QString::number(next() % 500));
        }
        rows.append(fields.join(u'|'));
        time = time.addSecs(60);
    }
    return rows.join(u'^');
}

QString packed(const QString &text)
{
    return QString::fromLatin1(ZipString(Gbk::encode(text), true));
}

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The medians of the work and of its baseline, timed in turn, so that both see the same load
// of the machine.
std::pair<double, double> medianPair(const std::function<void()> &work, const std::function<void()> &baseline)
{
    QList<double> works;
    QList<double> baselines;
    for (int run = 0; run < Runs; ++run) {
        works.append(msOf(work));
        baselines.append(msOf(baseline));
    }
    return {median(works), median(baselines)};
}

struct Ratio
{
    double work = 0;       // the median of the runs' medians
    double baseline = 0;
    double ratio = 0;      // the median of the runs' ratios
    QList<double> ratios;  // each run's
};

Ratio medianRatio(const std::function<void()> &work, const std::function<void()> &baseline)
{
    Ratio result;
    QList<double> works;
    QList<double> baselines;
    for (int run = 0; run < RatioRuns; ++run) {
        const auto [w, b] = medianPair(work, baseline);
        works.append(w);
        baselines.append(b);
        result.ratios.append(w / b);
    }
    result.work = median(works);
    result.baseline = median(baselines);
    result.ratio = median(result.ratios);
    return result;
}

QString ratiosText(const QList<double> &ratios)
{
    QStringList texts;
    for (const double ratio : ratios)
        texts.append(QString::number(ratio, 'f', 2));
    return texts.join(u' ');
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    Clock::setFixed(Now);
    QTemporaryDir folder;
    AppPath = folder.path() + u'/';
    QDir().mkpath(AppPath + QStringLiteral("Data/kdata"));
    const QString code = QStringLiteral("SH600000");

    TDrawStockForm form;
    form.resize(1000, 700);
    form.QuotaPage->setCurrentIndex(1);
    form.show();
    form.LoadStock(code);
    form.FQuote.PrevClose = 27.3f;
    form.FQuote.Price = 27.4f;

    // Day load of 5,000 rows into an empty cache (index 0).
    const QString dayReply = packed(dayReplyText(code));
    const QByteArray dayBytes = dayReply.toLatin1();
    qsizetype parts = 0;
    const Ratio day = medianRatio(
        [&] {
            QFile::remove(CacheFileName(code, QStringLiteral("day")));
            TakeDayReply(code, QStringLiteral("day"), ReadDayFileTail(CacheFileName(code, QStringLiteral("day"))), dayReply);
            form.LoadStock(code);
        },
        [&] { parts = ZipString(dayBytes, false).split('^').size(); });
    if (form.State().Count() != DayRows || parts != DayRows) {
        std::fprintf(stderr, "day load kept %d records, the floor split %lld, not %d\n", form.State().Count(),
                     qlonglong(parts), DayRows);
        return 2;
    }

    // Minute load of a whole day with the chart redrawn, into an empty cache like the day load.
    const QString minuteReply = packed(minuteReplyText(code));
    const auto minuteLoadWork = [&] {
        QFile::remove(CacheFileName(code, QStringLiteral("tik")));
        form.State().FTicks.clear();
        TakeMinuteReply(form, code, 0, minuteReply);
    };
    minuteLoadWork();

    // The floor's plot: QCustomPlot alone, one graph of the points the minute chart draws, at
    // the minute chart's size and shown as it is.
    QCustomPlot plain;
    plain.resize(form.TickChart->size());
    QCPGraph *plainGraph = plain.addGraph();
    QVector<double> keys;
    QVector<double> values;
    for (const QCPGraphData &point : *form.TickChart->PriceSer->data()) {
        keys.append(point.key);
        values.append(point.value);
    }
    plainGraph->setData(keys, values, true);
    plain.rescaleAxes();
    plain.show();
    QApplication::processEvents();

    qsizetype fields = 0;
    const auto minuteFloorWork = [&] {
        const QString text = UnpackReply(minuteReply, QuoteRows::MaxMinuteReplyBytes);
        QList<QStringView> rows;
        SplitTextViews(u"^", text, rows);
        QList<QStringView> rowFields;
        fields = 0;
        for (const QStringView row : rows) {
            rowFields.clear();
            SplitTextViews(u"|", row, rowFields);
            fields += rowFields.size();
        }
        plain.replot();
    };
    const Ratio minute = medianRatio(minuteLoadWork, minuteFloorWork);
    // For information: the same over a minute file that is already there. Replacing a file by a
    // rename makes ext4 allocate and start writing the new one at once, which on a busy disk
    // costs more than all the rest.
    const auto [minuteReplacing, floorBeside] = medianPair(
        [&] {
            form.State().FTicks.clear();
            TakeMinuteReply(form, code, 0, minuteReply);
        },
        minuteFloorWork);
    // For information too: the client's own chart redrawn alone, and the floor with the plain
    // plot over the minute chart's ranges. Rescaled to its own points the plain line crosses the
    // whole height, and antialiased lines cost by their length; over the chart's ranges it lies
    // in the same narrow band as the chart's price line.
    QList<double> chartReplots;
    for (int run = 0; run < Runs; ++run)
        chartReplots.append(msOf([&] { form.TickChart->replot(); }));
    const double chartReplot = median(chartReplots);
    plain.xAxis->setRange(form.TickChart->xAxis->range());
    plain.yAxis->setRange(form.TickChart->yAxis->range());
    const auto [minuteLoadBand, floorBand] = medianPair(minuteLoadWork, minuteFloorWork);
    if (form.State().FTicks.size() != MinuteRows || form.TickChart->PriceSer->dataCount() != MinuteRows
        || plainGraph->dataCount() != MinuteRows || fields != qsizetype(MinuteRows) * 19
        || plain.size() != form.TickChart->size()) {
        std::fprintf(stderr, "minute load kept %lld records, the plain plot %d points at %dx%d (the chart %dx%d), the "
                     "floor split %lld fields\n",
                     qlonglong(form.State().FTicks.size()), plainGraph->dataCount(), plain.width(), plain.height(),
                     form.TickChart->width(), form.TickChart->height(), qlonglong(fields));
        return 2;
    }

    const double dayRatio = day.ratio;
    const double minuteRatio = minute.ratio;
    std::printf("day load of %d rows:   %.3f ms; floor (ZipString + split) %.3f ms; ratio %.2f (goal <= 3; runs %s)\n",
                DayRows, day.work, day.baseline, dayRatio, qPrintable(ratiosText(day.ratios)));
    std::printf("minute load of %d rows: %.3f ms; floor (unpack + split + plain QCustomPlot replot) %.3f ms; "
                "ratio %.2f (goal <= 1.5; runs %s)\n",
                MinuteRows, minute.work, minute.baseline, minuteRatio, qPrintable(ratiosText(minute.ratios)));
    std::printf("(minute load replacing the file: %.3f ms beside a floor of %.3f ms; the minute chart's own "
                "replot %.3f ms; not goals)\n",
                minuteReplacing, floorBeside, chartReplot);
    std::printf("(minute load %.3f ms beside the floor with the plain plot over the minute chart's ranges, %.3f ms: "
                "ratio %.2f; not a goal)\n",
                minuteLoadBand, floorBand, minuteLoadBand / floorBand);
    const int dayMissed = reportGoal("bench_loaders", dayRatio <= 3.0,
                                     QStringLiteral("day load of 5,000 rows <= 3 x ZipString + split (median of %1 runs)")
                                         .arg(RatioRuns),
                                     QStringLiteral("%1 x").arg(dayRatio, 0, 'f', 2));
    const int minuteMissed = reportGoal("bench_loaders", minuteRatio <= 1.5,
                                        QStringLiteral("minute load of 240 rows with the redraw <= 1.5 x unpack + split"
                                                       " + plain replot (median of %1 runs)")
                                            .arg(RatioRuns),
                                        QStringLiteral("%1 x").arg(minuteRatio, 0, 'f', 2));
    return dayMissed | minuteMissed;
}
