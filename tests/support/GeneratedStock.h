#pragma once

// Day records for chart tests and benchmarks: a repeatable random walk on weekdays, and the
// day file that holds them in a temporary program folder.

#include "TempProgramFolder.h"
#include "charts/DayData.h"

#include <QByteArray>
#include <QDate>
#include <QList>

#include <algorithm>
#include <random>

inline double dayNumberOf(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// `days` trading days ending on `last`, oldest first. Signal 1 changes its sign now and then.
inline QList<TDayData> generateStock(int days, quint32 seed = 1, QDate last = QDate(2026, 12, 11))
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> step(-0.03f, 0.03f);
    std::uniform_real_distribution<float> spread(0.0f, 0.02f);
    std::uniform_int_distribution<int> volume(500, 50000);
    std::uniform_int_distribution<int> signalRun(5, 40);

    QList<QDate> dates;
    for (QDate date = last; dates.size() < days; date = date.addDays(-1)) {
        if (date.dayOfWeek() <= 5)
            dates.prepend(date);
    }
    QList<TDayData> records(days);
    float close = 10.0f;
    float signal = 1;
    int run = signalRun(random);
    for (int i = 0; i < days; ++i) {
        TDayData &day = records[i];
        day.Date = dayNumberOf(dates.at(i));
        day.Open = close;
        close = std::max(1.0f, close * (1 + step(random)));
        day.Close = close;
        day.High = std::max(day.Open, day.Close) * (1 + spread(random));
        day.Low = std::min(day.Open, day.Close) * (1 - spread(random));
        day.Volume = float(volume(random));
        day.Turnover = day.Volume * close;
        if (--run <= 0) {
            signal = -signal;
            run = signalRun(random);
        }
        day.Signals[0] = signal;
    }
    return records;
}

inline QByteArray dayFileBytes(const QList<TDayData> &days)
{
    return QByteArray(reinterpret_cast<const char *>(days.constData()), days.size() * qsizetype(sizeof(TDayData)));
}

// Writes the stock's day file into the folder's quote cache.
inline void writeStockDays(const TempProgramFolder &folder, const QString &code, const QList<TDayData> &days)
{
    folder.writeFile(QStringLiteral("Data/kdata/") + code + QStringLiteral(".day"), dayFileBytes(days));
}
