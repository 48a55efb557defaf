#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

// The demo's market: one deterministic simulation of every stock and index of the demo's code
// tables (and of the Hang Seng index for the quote feed). Each code has its own seeded
// generator, so a code's history is the same in every run and on every machine; what changes
// with the clock is only how much of it has happened.
//
// Trading days are the weekdays. A session runs 09:30-11:30 and 13:00-15:00 (Hong Kong
// 10:00-12:00 and 13:00-16:00); one minute record a minute, the first at the opening minute.
// The session of a moment is today's once the market has opened on a weekday, otherwise the
// last weekday's, complete.
struct MarketDay
{
    QDate date;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;      // shares
    double turnover = 0;    // money
    std::array<double, 10> sb{};   // the signals sb1 to sb10
};

struct MarketMinute
{
    QDateTime time;
    double price = 0;
    double average = 0;     // the day's average price so far
    double turnover = 0;    // of this minute
    double volume = 0;      // of this minute, in lots of 100 shares
    double dayVolume = 0;   // of the day so far, in lots
};

struct MarketSnapshot
{
    QDateTime time;         // the last minute record's
    double prevClose = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double price = 0;
    double volume = 0;      // lots
    double turnover = 0;
};

class MarketSimulation
{
public:
    struct Session
    {
        QDate date;
        QTime cutoff;   // the last minute that has happened
    };

    // Codes simulated: those of the demo's code tables, and "HKHSI" for the Hang Seng index.
    // A few shares are young: listed on fixed days a few weeks before 11 December 2026, fewer
    // than 60 trading days before it.

    // The session that the moment belongs to, for the code's market.
    static Session session(const QString &code, const QDateTime &now);

    // Day records up to the session's day, oldest first; the session's day holds the minutes
    // that have happened so far.
    static QList<MarketDay> days(const QString &code, const QDateTime &now);
    // The session's minute records so far.
    static QList<MarketMinute> minutes(const QString &code, const QDateTime &now);
    static std::optional<MarketSnapshot> snapshot(const QString &code, const QDateTime &now);
    // The last count closes up to the session's latest price, oldest first (fewer for a
    // young stock), without the minute detail of the days before.
    static QList<double> closes(const QString &code, const QDateTime &now, int count);
};
