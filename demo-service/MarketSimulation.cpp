#include "MarketSimulation.h"

#include "DemoCodeTables.h"


#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// SplitMix64: small, fast and the same everywhere.
class Generator
{
public:
    explicit Generator(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In (0, 1).
    double uniform() { return (double(next() >> 11) + 0.5) / 9007199254740992.0; }
    double normal()
    {
        if (m_spare) {
            const double value = *m_spare;
            m_spare.reset();
            return value;
        }
        const double radius = std::sqrt(-2.0 * std::log(uniform()));
        const double angle = 2.0 * Pi * uniform();
        m_spare = radius * std::sin(angle);
        return radius * std::cos(angle);
    }

private:
    quint64 m_state;
    std::optional<double> m_spare;
};

quint64 hashOf(const QString &text)
{
    quint64 hash = 1469598103934665603ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return Generator(hash).next();
}

enum class Kind { Share, Index, HkShare, HkIndex };

struct Hours
{
    QTime open;
    QTime morningClose;
    QTime afternoonOpen;
    QTime close;
};

const Hours ShSzHours{QTime(9, 30), QTime(11, 30), QTime(13, 0), QTime(15, 0)};
// Hong Kong trades 10:00-12:30 and 14:30-16:00; the client draws its afternoon 120 minutes early.
const Hours HkHours{QTime(10, 0), QTime(12, 30), QTime(14, 30), QTime(16, 0)};

// How a code's prices move.
struct Series
{
    QString code;
    Kind kind = Kind::Share;
    quint64 seed = 0;
    double base = 10;        // the level prices return to
    double sigma = 0.02;     // daily volatility
    double lots = 1e5;       // a minute's usual volume, in lots
    QDate listed;            // first trading day

    const Hours &hours() const { return kind == Kind::HkShare || kind == Kind::HkIndex ? HkHours : ShSzHours; }
    bool limited() const { return kind == Kind::Share; }
};

struct IndexLevel
{
    const char *code;
    const char *seedName;   // the two codes of one index share their series
    double base;
};

const IndexLevel IndexLevels[] = {
    {"SH000001", "SSE", 3200}, {"SH000016", "SSE50", 2700}, {"SH000300", "CSI300", 3900},
    {"SZ399001", "SZSE", 10500}, {"SZ399006", "CHINEXT", 2150}, {"SZ399300", "CSI300", 3900},
    {"HKHSI", "HSI", 19500},
};

const QString HangSengCode = QStringLiteral("HKHSI");

// Young stocks are listed in the weeks before this day: 5 to 54 trading days before it, it
// included. Like every listing day it is a fixed date, so a stock's first record stays the
// same whatever the session's day (a client's day cache counts the records from it).
const QDate YoungListingAnchor(2026, 12, 11);

bool isWeekday(const QDate &day)
{
    return day.dayOfWeek() <= 5;
}

QDate previousWeekday(QDate day)
{
    do {
        day = day.addDays(-1);
    } while (!isWeekday(day));
    return day;
}

// Young stocks: one in twelve of the STAR market (688), of the ChiNext codes from 301 and of the
// Hong Kong codes from 2800 on, chosen by the code's hash.
bool youngByCode(const QString &code, quint64 hash)
{
    const bool candidate = code.startsWith(QLatin1String("SH688")) || code.startsWith(QLatin1String("SZ301"))
        || (code.startsWith(QLatin1String("HKHK")) && code.mid(4).toInt() >= 2800);
    return candidate && (hash >> 40) % 12 == 0;
}

std::optional<Series> seriesOf(const QString &code)
{
    const DemoStock *stock = DemoFindStock(code);
    if (!stock && code != HangSengCode)
        return std::nullopt;
    Series series;
    series.code = code;
    const bool hk = code.startsWith(QLatin1String("HK"));
    for (const IndexLevel &level : IndexLevels) {
        if (code == QLatin1String(level.code)) {
            series.kind = hk ? Kind::HkIndex : Kind::Index;
            series.seed = hashOf(QLatin1String(level.seedName));
            series.base = level.base;
            series.sigma = 0.011;
            series.lots = 2e6;
            series.listed = QDate(2005, 1, 4);
            return series;
        }
    }
    const quint64 hash = hashOf(code);
    series.seed = hash;
    series.kind = hk ? Kind::HkShare : Kind::Share;
    Generator generator(hash ^ 0x5eedULL);
    series.base = hk ? std::exp(std::log(0.5) + generator.uniform() * (std::log(300.0) - std::log(0.5)))
                     : 3.0 + generator.uniform() * 60.0;
    series.sigma = 0.016 + generator.uniform() * 0.02;
    series.lots = 200 + generator.uniform() * 3000;
    if (youngByCode(code, hash)) {
        const int tradingDays = 5 + int(generator.next() % 50);
        series.listed = YoungListingAnchor;
        for (int i = 1; i < tradingDays; ++i)
            series.listed = previousWeekday(series.listed);
    } else {
        series.listed = QDate(2008, 1, 2).addDays(qint64(generator.next() % (12 * 365)));
    }
    return series;
}

MarketSimulation::Session sessionFor(const Hours &hours, const QDateTime &now)
{
    const QDate today = now.date();
    const QTime time = now.time();
    if (isWeekday(today) && time >= hours.open)
        return {today, std::min(QTime(time.hour(), time.minute()), hours.close)};
    return {previousWeekday(today), hours.close};
}

// The minute times of a full session.
QList<QTime> minuteTimes(const Hours &hours)
{
    QList<QTime> times;
    for (QTime t = hours.open; t <= hours.morningClose; t = t.addSecs(60))
        times.append(t);
    for (QTime t = hours.afternoonOpen.addSecs(60); t <= hours.close; t = t.addSecs(60))
        times.append(t);
    return times;
}

const QList<QTime> &minuteTimesOf(const Series &series)
{
    static const QList<QTime> shSz = minuteTimes(ShSzHours);
    static const QList<QTime> hk = minuteTimes(HkHours);
    return &series.hours() == &HkHours ? hk : shSz;
}

double cents(double value)
{
    return std::max(0.01, std::round(value * 100.0) / 100.0);
}

// A normal number that follows from the seed and a key alone.
double hashedNormal(quint64 seed, qint64 key)
{
    return Generator(seed ^ (quint64(key) * 0xd1342543de82ef95ULL)).normal();
}

// The level a code's price passes through at the start of each month: a slow wave over the
// years and a smaller monthly swing around the code's base. Each month's closes are a bridge
// from its level to the next month's, so any day's close follows from two levels and the
// days of one month: no history has to be walked through.
double monthLevel(const Series &series, int monthNumber)
{
    const bool index = series.kind == Kind::Index || series.kind == Kind::HkIndex;
    const double slowAmplitude = index ? 0.15 : 0.35;
    const double monthAmplitude = index ? 0.04 : 0.08;
    const double years = monthNumber / 12.0;
    const int year = int(std::floor(years));
    const double t = years - year;
    const double smooth = t * t * (3.0 - 2.0 * t);
    const double slow = (1.0 - smooth) * hashedNormal(series.seed ^ 0x51eULL, year)
        + smooth * hashedNormal(series.seed ^ 0x51eULL, year + 1);
    return series.base * std::exp(slowAmplitude * slow + monthAmplitude * hashedNormal(series.seed ^ 0x30aULL, monthNumber));
}

int monthNumberOf(const QDate &day)
{
    return day.year() * 12 + day.month() - 1;
}

struct DayClose
{
    QDate date;
    double prevClose = 0;
    double close = 0;
};

// The closes of the weekdays from first to last.
QList<DayClose> dayCloses(const Series &series, const QDate &first, const QDate &last)
{
    QList<DayClose> result;
    for (int month = monthNumberOf(first); month <= monthNumberOf(last); ++month) {
        const QDate start(month / 12, month % 12 + 1, 1);
        QList<QDate> days;
        for (QDate day = start; day.month() == start.month(); day = day.addDays(1)) {
            if (isWeekday(day))
                days.append(day);
        }
        const double from = std::log(cents(monthLevel(series, month)));
        const double to = std::log(cents(monthLevel(series, month + 1)));
        const qsizetype n = days.size();
        Generator generator(series.seed ^ (quint64(month) * 0x2545f4914f6cdd1dULL));
        std::vector<double> walk(size_t(n + 1), 0.0);
        for (qsizetype i = 1; i <= n; ++i)
            walk[size_t(i)] = walk[size_t(i - 1)] + generator.normal();
        double prevClose = cents(std::exp(from));
        for (qsizetype i = 1; i <= n; ++i) {
            const double share = double(i) / double(n);
            const double logClose = from + share * (to - from) + series.sigma * (walk[size_t(i)] - share * walk[size_t(n)]);
            const double close = i == n ? cents(std::exp(to)) : cents(std::exp(logClose));
            const QDate &day = days.at(i - 1);
            if (day >= first && day <= last)
                result.append({day, prevClose, close});
            prevClose = close;
        }
    }
    return result;
}

// One day's open and close, and the limits its minutes keep within (A shares: 10 % either
// side of the close before, widened to the open and close on the rare day that goes further).
struct DayMove
{
    double open = 0;
    double close = 0;
    double low = 0;
    double high = 0;
};

DayMove dayMove(const Series &series, const DayClose &day)
{
    const double gap = std::clamp(0.3 * series.sigma * hashedNormal(series.seed ^ 0x6a9ULL, day.date.toJulianDay()),
                                  -0.05, 0.05);
    DayMove move;
    move.close = day.close;
    move.open = cents(day.prevClose * std::exp(gap));
    move.low = series.limited() ? std::min({day.prevClose * 0.9, move.open, move.close}) : 0.01;
    move.high = series.limited() ? std::max({day.prevClose * 1.1, move.open, move.close}) : day.prevClose * 100.0;
    return move;
}

struct MinuteStep
{
    double price = 0;
    double lots = 0;
    double money = 0;
};

// The day's minutes up to the cutoff: a bridge from the open to the close, so that the day's
// close is known without them and the path is the same whether the day is over or going on.
std::vector<MinuteStep> dayPath(const Series &series, const QDate &day, double prevClose, const DayMove &move,
                                const QTime &cutoff)
{
    const QList<QTime> &times = minuteTimesOf(series);
    const qsizetype count = times.size();
    Generator generator(series.seed ^ (quint64(day.toJulianDay()) * 0x9e3779b97f4a7c15ULL) ^ 0xb41d6eULL);
    std::vector<double> walk(size_t(count), 0.0);
    for (qsizetype j = 1; j < count; ++j)
        walk[size_t(j)] = walk[size_t(j - 1)] + generator.normal();
    const double spread = prevClose * series.sigma * 0.6 / std::sqrt(double(count));
    std::vector<MinuteStep> steps;
    steps.reserve(size_t(count));
    for (qsizetype j = 0; j < count && times.at(j) <= cutoff; ++j) {
        const double share = double(j) / double(count - 1);
        const double bridge = walk[size_t(j)] - share * walk[size_t(count - 1)];
        double price = move.open + (move.close - move.open) * share + spread * bridge;
        if (j == count - 1)
            price = move.close;
        else if (j > 0)
            price = cents(std::clamp(price, move.low, move.high));
        else
            price = move.open;
        // Busier at the open and the close.
        const double edge = std::min(share, 1.0 - share);
        const double lots = std::round(series.lots * (0.4 + generator.uniform())
                                       * (1.0 + 2.0 * std::max(0.0, 0.15 - edge) / 0.15));
        steps.push_back({price, lots, lots * 100.0 * price});
    }
    return steps;
}

QList<MarketMinute> dayMinutes(const Series &series, const QDate &day, double prevClose, const DayMove &move,
                               const QTime &cutoff)
{
    const QList<QTime> &times = minuteTimesOf(series);
    QList<MarketMinute> minutes;
    double dayLots = 0;
    double dayMoney = 0;
    qsizetype j = 0;
    for (const MinuteStep &step : dayPath(series, day, prevClose, move, cutoff)) {
        dayLots += step.lots;
        dayMoney += step.money;
        MarketMinute minute;
        minute.time = QDateTime(day, times.at(j++));
        minute.price = step.price;
        minute.turnover = std::round(step.money);
        minute.volume = step.lots;
        minute.dayVolume = dayLots;
        minute.average = dayLots > 0 ? dayMoney / (dayLots * 100.0) : step.price;
        minutes.append(minute);
    }
    return minutes;
}

double average(const QList<MarketDay> &days, qsizetype end, int length)
{
    const qsizetype first = std::max<qsizetype>(0, end - length + 1);
    double sum = 0;
    for (qsizetype i = first; i <= end; ++i)
        sum += days.at(i).close;
    return sum / double(end - first + 1);
}

// Relative strength over the last length days, 0 to 100.
double strength(const QList<MarketDay> &days, qsizetype end, int length)
{
    double up = 0;
    double down = 0;
    for (qsizetype i = std::max<qsizetype>(1, end - length + 1); i <= end; ++i) {
        const double change = days.at(i).close - days.at(i - 1).close;
        (change >= 0 ? up : down) += std::abs(change);
    }
    return up + down > 0 ? 100.0 * up / (up + down) : 50.0;
}

// The diagnosis sb. sb1 to sb4 compare a short and a long average (in hundredths of a
// per cent), so they change sign when the averages cross: the chart's buy and sell marks.
void fillSignals(QList<MarketDay> &days)
{
    for (qsizetype i = 0; i < days.size(); ++i) {
        auto cross = [&](int shortLength, int longLength) {
            const double longAverage = average(days, i, longLength);
            return std::round(10000.0 * (average(days, i, shortLength) - longAverage) / longAverage);
        };
        auto momentum = [&](int length) {
            const double before = days.at(std::max<qsizetype>(0, i - length)).close;
            return 100.0 * (days.at(i).close - before) / before;
        };
        MarketDay &day = days[i];
        day.sb = {cross(5, 10), cross(10, 20), cross(5, 30), cross(20, 60), momentum(5), momentum(10),
                       strength(days, i, 6), strength(days, i, 12),
                       day.volume / std::max(1.0, days.at(std::max<qsizetype>(0, i - 1)).volume),
                       100.0 * (day.high - day.low) / std::max(0.01, day.open)};
    }
}

QList<MarketDay> computeDays(const Series &series, const MarketSimulation::Session &current)
{
    QList<MarketDay> result;
    const QTime fullDay = series.hours().close;
    for (const DayClose &close : dayCloses(series, series.listed, current.date)) {
        const std::vector<MinuteStep> steps = dayPath(series, close.date, close.prevClose, dayMove(series, close),
                                                      close.date == current.date ? current.cutoff : fullDay);
        MarketDay day;
        day.date = close.date;
        day.open = steps.front().price;
        day.close = steps.back().price;
        day.high = day.low = day.open;
        for (const MinuteStep &step : steps) {
            day.high = std::max(day.high, step.price);
            day.low = std::min(day.low, step.price);
            day.volume += step.lots * 100.0;
            day.turnover += std::round(step.money);
        }
        result.append(day);
    }
    fillSignals(result);
    return result;
}

} // namespace

MarketSimulation::Session MarketSimulation::session(const QString &code, const QDateTime &now)
{
    return sessionFor(code.startsWith(QLatin1String("HK")) ? HkHours : ShSzHours, now);
}

QList<MarketDay> MarketSimulation::days(const QString &code, const QDateTime &now)
{
    const std::optional<Series> series = seriesOf(code);
    if (!series)
        return {};
    const Session current = sessionFor(series->hours(), now);
    // A chart refreshes the same stock again and again: the last few answers are kept.
    constexpr qsizetype KeptCodes = 16;
    static QList<QPair<QString, QList<MarketDay>>> kept;
    const QString key = code + current.date.toString(Qt::ISODate) + current.cutoff.toString(Qt::ISODate);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept.at(i).first == key) {
            kept.move(i, 0);
            return kept.first().second;
        }
    }
    QList<MarketDay> result = computeDays(*series, current);
    kept.prepend({key, result});
    if (kept.size() > KeptCodes)
        kept.removeLast();
    return result;
}

QList<MarketMinute> MarketSimulation::minutes(const QString &code, const QDateTime &now)
{
    const std::optional<Series> series = seriesOf(code);
    if (!series)
        return {};
    const Session current = sessionFor(series->hours(), now);
    if (current.date < series->listed)
        return {};   // not listed yet
    const QList<DayClose> today = dayCloses(*series, current.date, current.date);
    return dayMinutes(*series, current.date, today.first().prevClose, dayMove(*series, today.first()), current.cutoff);
}

std::optional<MarketSnapshot> MarketSimulation::snapshot(const QString &code, const QDateTime &now)
{
    const QList<MarketMinute> minutes = MarketSimulation::minutes(code, now);
    if (minutes.isEmpty())
        return std::nullopt;
    const std::optional<Series> series = seriesOf(code);
    const Session current = sessionFor(series->hours(), now);
    MarketSnapshot snapshot;
    snapshot.prevClose = dayCloses(*series, current.date, current.date).first().prevClose;
    snapshot.time = minutes.last().time;
    snapshot.open = minutes.first().price;
    snapshot.price = minutes.last().price;
    snapshot.high = snapshot.low = snapshot.open;
    for (const MarketMinute &minute : minutes) {
        snapshot.high = std::max(snapshot.high, minute.price);
        snapshot.low = std::min(snapshot.low, minute.price);
        snapshot.turnover += minute.turnover;
    }
    snapshot.volume = minutes.last().dayVolume;
    return snapshot;
}

QList<double> MarketSimulation::closes(const QString &code, const QDateTime &now, int count)
{
    const std::optional<Series> series = seriesOf(code);
    if (!series || count <= 0)
        return {};
    const Session current = sessionFor(series->hours(), now);
    QDate first = current.date;
    for (int i = 1; i < count; ++i)
        first = previousWeekday(first);
    first = std::max(first, series->listed);
    QList<double> result;
    for (const DayClose &close : dayCloses(*series, first, current.date)) {
        if (close.date == current.date && current.cutoff < series->hours().close)
            result.append(dayPath(*series, close.date, close.prevClose, dayMove(*series, close), current.cutoff).back().price);
        else
            result.append(close.close);
    }
    return result;
}
