// The day chart: (1) a full repaint of the three panes and scales at bar width 1 (about 1,000
// bars) against the same candles, volume bars and average lines drawn with a few batched
// QPainter calls; goal at most 2x. (2) A cursor move without scrolling against a full repaint;
// goal at most 5 %. (3) LoadStock on 20,000 records against the same file read and arithmetic
// in plain loops over std::vector<float>; goal at most 1.5x. (4) The heap that a 20,000-record
// stock holds open; goal at most twice its file size plus the indicator arrays.

#include "charts/DayChartGrid.h"
#include "charts/DrawStockUnit.h"
#include "charts/HeaderGrid.h"
#include "charts/fUtils.h"
#include "support/BenchGoal.h"
#include "support/GeneratedStock.h"
#include "support/Median.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QVBoxLayout>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Records = 20000;
constexpr int PaintRuns = 101;
constexpr int LoadRuns = 21;

using Clock = QElapsedTimer;

double elapsedMs(const Clock &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The arithmetic of the chart helpers (extended precision where they use it, non-finite
// values counted as 0), in plain loops over std::vector<float>.
float finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

std::vector<float> movingAverage(const std::vector<float> &values, int period)
{
    std::vector<float> result(values.size());
    float sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        sum += finite(values[i]);
        if (i < size_t(period)) {
            result[i] = float(double(sum) / double(i + 1));
        } else {
            sum -= finite(values[i - period]);
            result[i] = float(double(sum) / period);
        }
    }
    return result;
}

std::vector<float> rsiLine(const std::vector<float> &changes, int period)
{
    std::vector<float> result(changes.size());
    if (changes.size() < 2)
        return result;
    const long double first = finite(changes[0]);
    float up = float(std::max(first, 0.0L));
    float down = float(std::max(-first, 0.0L));
    result[0] = 50;
    for (size_t i = 1; i < changes.size(); ++i) {
        const long double change = finite(changes[i]);
        up = float((std::max(change, 0.0L) + (period - 1) * (long double)up) / period);
        down = float((std::max(-change, 0.0L) + (period - 1) * (long double)down) / period);
        const float total = float((long double)up + down);
        const long double ratio = total == 0 ? 0.0L : (long double)up / total;
        result[i] = float(ratio * 100 / 3 + (long double)result[i - 1] * 2 / 3);
    }
    return result;
}

// The floor of LoadStock: the same bytes read and the same series computed in plain loops.
double plainLoad(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const auto *days = reinterpret_cast<const TDayData *>(bytes.constData());
    const size_t count = size_t(bytes.size()) / sizeof(TDayData);
    std::vector<float> closes(count), volumes(count), changes(count);
    for (size_t i = 0; i < count; ++i) {
        closes[i] = days[i].Close;
        volumes[i] = days[i].Volume;
        changes[i] = i ? float((long double)days[i].Close - days[i - 1].Close) : 0;
    }
    double check = 0;
    for (int period : {5, 10, 30, 60, 120, 240})
        check += movingAverage(closes, period).back();
    for (int period : {5, 10, 30})
        check += movingAverage(volumes, period).back();
    for (int period : {5, 10})
        check += rsiLine(changes, period).back();
    return check;
}

// The floor of a full repaint: the visible candles, volume bars and average lines of the
// state's view, each colour in one batched call.
void plainPaint(QImage &image, const TDayChartState &state, const QRect &pricePane, const QRect &volumePane)
{
    const int v = state.VisibleBars();
    float high = -3.4e38f, low = 3.4e38f, volumeHigh = -3.4e38f, volumeLow = 3.4e38f;
    for (int i = 0; i < v; ++i) {
        if (const TDayData *day = state.RecordOfAge(v + state.FFirst - i - 1)) {
            high = std::max(high, day->High);
            low = std::min(low, day->Low);
            volumeHigh = std::max(volumeHigh, day->Volume);
            volumeLow = std::min(volumeLow, day->Volume);
        }
    }
    const float d = (high - low) / 20;
    const float top = high + d, bottom = low - 2 * d;
    const float volumeTop = volumeHigh + (volumeHigh - volumeLow) / 10;
    auto row = [](const QRect &pane, float value, float max, float min) {
        return pane.top() + int(std::nearbyint((max - value) / ((max - min) / pane.height())));
    };
    QList<QLine> up, down, flat, volumeUp, volumeDown, volumeFlat;
    for (int i = 0; i < v; ++i) {
        const TDayData *day = state.RecordOfAge(v + state.FFirst - i - 1);
        if (!day)
            continue;
        const QLine candle(i, row(pricePane, day->High, top, bottom), i, row(pricePane, day->Low, top, bottom));
        const QLine volume(i, volumePane.bottom(), i, row(volumePane, day->Volume, volumeTop, volumeLow));
        (day->Close > day->Open ? up : day->Close < day->Open ? down : flat).append(candle);
        (day->Close > day->Open ? volumeUp : day->Close < day->Open ? volumeDown : volumeFlat).append(volume);
    }
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    painter.drawLines(up);
    painter.drawLines(volumeUp);
    painter.setPen(QColor(0, 255, 255));
    painter.drawLines(down);
    painter.drawLines(volumeDown);
    painter.setPen(QColor(0, 255, 0));
    painter.drawLines(flat);
    painter.drawLines(volumeFlat);
    auto line = [&](const TArrayOfSingle &values, const QRect &pane, float max, float min) {
        QList<QPoint> points;
        points.reserve(v);
        for (int i = 0; i < v; ++i) {
            const int index = state.AgeToIndex(v + state.FFirst - i - 1);
            if (index >= 0 && index < values.size())
                points.append(QPoint(i, row(pane, values[index], max, min)));
        }
        painter.drawPolyline(points.constData(), int(points.size()));
    };
    for (size_t k = 0; k < state.FPriceAverages.size(); ++k) {
        painter.setPen(ColorFromTColor(LineColors[k]));
        line(state.FPriceAverages[k], pricePane, top, bottom);
    }
    for (size_t k = 0; k < state.FVolumeAverages.size(); ++k) {
        painter.setPen(ColorFromTColor(LineColors[k]));
        line(state.FVolumeAverages[k], volumePane, volumeTop, volumeLow);
    }
}

bool report(const char *what, double value, double floor, double goal, const char *unit = "ms")
{
    const double ratio = floor > 0 ? value / floor : 0;
    const bool met = ratio <= goal;
    std::printf("%-44s %9.3f %s vs %9.3f %s: ratio %.2f (goal <= %.2f) %s\n", what, value, unit, floor, unit, ratio,
                goal, met ? "met" : "MISSED");
    reportGoal("bench_daychart", met, QStringLiteral("%1 <= %2 x its floor").arg(QLatin1String(what)).arg(goal),
               QStringLiteral("%1 x").arg(ratio, 0, 'f', 2));
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TempProgramFolder folder;
    const QList<TDayData> days = generateStock(Records, 3);
    writeStockDays(folder, QStringLiteral("SH600000"), days);
    writeStockDays(folder, QStringLiteral("SH600001"), days);
    const QString fileName = folder.file(QStringLiteral("Data/kdata/SH600000.day"));
    const qint64 fileSize = QFile(fileName).size();

    // Docked so that the price pane is 1,000 pixels wide.
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new TDrawStockForm(ShanghaiShenzhenMarket(), &host);
    layout->addWidget(form);
    host.resize(1000 + 50 + 204, 700);
    host.show();
    QApplication::processEvents();
    form->SetBarWidth(1);
    form->SetCursor(500);
    QApplication::processEvents();
    TDayChartState &state = form->State();
    std::printf("records %d, visible bars %d, grid %dx%d\n", state.Count(), state.VisibleBars(), form->GRID->width(),
                form->GRID->height());
    bool allMet = true;

    // (1) Full repaint against the batched floor.
    QList<double> full, floor;
    QImage floorImage(form->GRID->size(), QImage::Format_RGB32);
    const QRect pricePane = form->GRID->CellRect(0, 1).adjusted(0, 2, 0, -2);
    const QRect volumePane = form->GRID->CellRect(0, 2).adjusted(0, 2, 0, -2);
    for (int run = 0; run < PaintRuns; ++run) {
        Clock clock;
        clock.start();
        form->GRID->Invalidate();
        form->GRID->EnsurePainted();
        full.append(elapsedMs(clock));
        clock.restart();
        plainPaint(floorImage, state, pricePane, volumePane);
        floor.append(elapsedMs(clock));
    }
    const double fullMs = median(full);
    allMet &= report("full repaint, bar width 1", fullMs, median(floor), 2.0);

    // (2) Cursor moves inside the view, shown on screen, against a full repaint shown on screen.
    QList<double> moves, shownFull;
    const int repaintsBefore = form->GRID->PaneRepaintCount();
    for (int run = 0; run < PaintRuns; ++run) {
        Clock clock;
        clock.start();
        form->SetCursor(state.FCursor + (run % 2 ? 1 : -1));
        QApplication::processEvents();
        moves.append(elapsedMs(clock));
    }
    if (form->GRID->PaneRepaintCount() != repaintsBefore) {
        std::printf("cursor moves repainted the panes\n");
        allMet = false;
    }
    for (int run = 0; run < PaintRuns; ++run) {
        Clock clock;
        clock.start();
        form->GRID->Invalidate();
        QApplication::processEvents();
        shownFull.append(elapsedMs(clock));
    }
    allMet &= report("cursor move against full repaint", median(moves), median(shownFull), 0.05);

    // (3) LoadStock against plain loops over the same bytes.
    QList<double> loads, plainLoads;
    double check = 0;
    for (int run = 0; run < LoadRuns; ++run) {
        Clock clock;
        clock.start();
        form->LoadStock(run % 2 ? QStringLiteral("SH600001") : QStringLiteral("SH600000"));
        loads.append(elapsedMs(clock));
        clock.restart();
        check += plainLoad(fileName);
        plainLoads.append(elapsedMs(clock));
    }
    allMet &= report("LoadStock, 20,000 records", median(loads), median(plainLoads), 1.5);

    // (4) Heap held by an open stock: from an empty chart to the 20,000-record one.
    form->LoadStock(QStringLiteral("SH699999"));   // no file
    const size_t before = heapInUse();
    form->LoadStock(QStringLiteral("SH600000"));
    const size_t held = heapInUse() - before;
    const double indicatorBytes = 11.0 * Records * sizeof(float);
    const double allowance = 2.0 * fileSize + indicatorBytes;
    std::printf("file %lld bytes, indicator arrays %.0f bytes\n", qlonglong(fileSize), indicatorBytes);
    allMet &= report("heap held by the open stock", held / 1024.0, allowance / 1024.0, 1.0, "KiB");

    std::printf("(check %.3f)\n", check);
    return allMet ? 0 : 1;
}
