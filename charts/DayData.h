#pragma once

// The quote cache records (day and minute) and the array types the chart code passes around.

#include <QList>
#include <QtGlobal>

#include <bit>
#include <cstddef>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the cache records are stored in memory exactly as on disk (little-endian)");

#pragma pack(push, 1)

// One trading day of a stock, as stored in its ".day" file.
struct TDayData
{
    double Date = 0;       // day number (platform/DayNumber.h)
    float Open = 0;
    float High = 0;
    float Low = 0;
    float Close = 0;
    float Volume = 0;      // in units of 10000, whole
    float Turnover = 0;    // in units of 10000, whole
    float Signals[10] = {};
};

// One minute record of today, as stored in a stock's ".tik" file.
struct TTikData
{
    static constexpr int PriceIndex = 5;
    static constexpr int Field3Index = 6;
    static constexpr int TurnoverIndex = 7;
    static constexpr int VolumeIndex = 8;
    static constexpr int ValueCount = 31;

    char Reserved[23] = {};
    double Time = 0;       // day number with the time of day
    float Values[ValueCount] = {};

    float Price() const { return Values[PriceIndex]; }
    float Turnover() const { return Values[TurnoverIndex]; }
    float Volume() const { return Values[VolumeIndex]; }
    void setPrice(float value) { Values[PriceIndex] = value; }
    void setTurnover(float value) { Values[TurnoverIndex] = value; }
    void setVolume(float value) { Values[VolumeIndex] = value; }
};

#pragma pack(pop)

static_assert(sizeof(TDayData) == 72);
static_assert(offsetof(TDayData, Date) == 0);
static_assert(offsetof(TDayData, Open) == 8);
static_assert(offsetof(TDayData, High) == 12);
static_assert(offsetof(TDayData, Low) == 16);
static_assert(offsetof(TDayData, Close) == 20);
static_assert(offsetof(TDayData, Volume) == 24);
static_assert(offsetof(TDayData, Turnover) == 28);
static_assert(offsetof(TDayData, Signals) == 32);

static_assert(sizeof(TTikData) == 155);
static_assert(offsetof(TTikData, Reserved) == 0);
static_assert(offsetof(TTikData, Time) == 23);
static_assert(offsetof(TTikData, Values) == 31);

// Growable arrays, indexed from 0, contiguous, zero-filled when they grow.
using TArrayOfSingle = QList<float>;
using TArrayOfInteger = QList<qint32>;
// Its memory image is exactly a ".tik" file.
using TArrayTikData = QList<TTikData>;
