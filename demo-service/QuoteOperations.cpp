// The quote operations: the snapshot ("getquotazip" "HQ0"), the day records ("getkquotazip"
// "HQFQ") and today's minute records ("getquotazipbyindex" "HQMB"), all from the market
// simulation at the demo clock's time, packed like every packed reply.
//
// Day reply: rows joined by "^", each code|date|open|high|low|close|volume|turnover|sb1..sb10,
// from the record at the index sent to the newest. Minute reply: rows
// code|time|price|average|turnover|volume|day volume|three bid prices and volumes|three ask
// prices and volumes, those after the count sent. Snapshot: one row of 37 fields (see
// snapshotText). A code the demo does not know gets an empty answer; an index past the end
// gets a packed empty text.

#include "DemoAccounts.h"
#include "DemoClock.h"
#include "DemoCodeTables.h"
#include "DemoPack.h"
#include "DemoRegistry.h"
#include "MarketSimulation.h"
#include "ReportSample.h"

namespace {

const QString BadLogin = QStringLiteral("FAIL\r用户名或密码错误");
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString price(double value)
{
    return QString::number(value, 'f', 2);
}

QString whole(double value)
{
    return QString::number(value, 'f', 0);
}

// The index or count a request carries; text that is not a number counts as 0.
qsizetype startOf(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? qsizetype(value) : 0;
}

// The quote side of a price: the best levels one cent apart.
QStringList bookSide(double price, double lots, int sign, int levels)
{
    QStringList prices;
    QStringList volumes;
    for (int level = 1; level <= levels; ++level) {
        prices.append(::price(std::max(0.01, price + sign * 0.01 * level)));
        volumes.append(whole(std::round(lots / (level + 1))));
    }
    return prices + volumes;
}

QString snapshotText(const QString &code, const MarketSnapshot &snapshot)
{
    const DemoStock *stock = DemoFindStock(code);
    const double change = snapshot.prevClose > 0 ? 100.0 * (snapshot.price - snapshot.prevClose) / snapshot.prevClose : 0;
    const double average = snapshot.volume > 0 ? snapshot.turnover / (snapshot.volume * 100.0) : snapshot.price;
    QStringList fields{
        code,                                               // [0]
        stock ? stock->name : code,                         // [1]
        code.left(2),                                       // [2]
        snapshot.time.toString(DateTimeFormat),             // [3]
        QStringLiteral("1"),                                // [4] trading
        price(snapshot.prevClose),                          // [5]
        price(snapshot.open),                               // [6]
        price(snapshot.high),                               // [7]
        price(snapshot.low),                                // [8]
        price(snapshot.price),                              // [9]
        whole(snapshot.volume),                             // [10] lots
        whole(snapshot.turnover),                           // [11]
        price(change),                                      // [12] per cent
        price(snapshot.prevClose * 1.1),                    // [13]
        price(snapshot.prevClose * 0.9),                    // [14]
        price(average),                                     // [15]
        price(snapshot.prevClose > 0 ? 100.0 * (snapshot.high - snapshot.low) / snapshot.prevClose : 0), // [16]
    };
    const double lots = std::max(1.0, std::round(snapshot.volume / 200.0));
    fields += bookSide(snapshot.price, lots, -1, 5);       // [17] to [26]
    fields += bookSide(snapshot.price, lots, 1, 5);        // [27] to [36]
    return fields.join(u'|');
}

QString dayRow(const QString &code, const MarketDay &day)
{
    QStringList fields{code,
                       day.date.toString(QStringLiteral("yyyy-MM-dd")),
                       price(day.open),
                       price(day.high),
                       price(day.low),
                       price(day.close),
                       whole(day.volume),
                       whole(day.turnover)};
    for (int i = 0; i < 4; ++i)
        fields.append(whole(day.sb.at(size_t(i))));
    for (size_t i = 4; i < day.sb.size(); ++i)
        fields.append(price(day.sb.at(i)));
    return fields.join(u'|');
}

QString minuteRow(const QString &code, const MarketMinute &minute)
{
    QStringList fields{code,
                       minute.time.toString(DateTimeFormat),
                       price(minute.price),
                       QString::number(minute.average, 'f', 3),
                       whole(minute.turnover),
                       whole(minute.volume),
                       whole(minute.dayVolume)};
    const double lots = std::max(1.0, std::round(minute.volume / 3.0));
    for (int sign : {-1, 1}) {
        for (int level = 1; level <= 3; ++level) {
            fields.append(price(std::max(0.01, minute.price + sign * 0.01 * level)));
            fields.append(whole(lots * level));
        }
    }
    return fields.join(u'|');
}

SoapAnswer quote(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(BadLogin);
    const QString code = params.value(3).trimmed();
    if (params.value(2).trimmed().compare(QLatin1String("HQ0"), Qt::CaseInsensitive) != 0 || !DemoFindStock(code))
        return SoapAnswer::ok({});
    const std::optional<MarketSnapshot> snapshot = MarketSimulation::snapshot(code, DemoClock::now());
    return SoapAnswer::ok(snapshot ? DemoPackText(snapshotText(code, *snapshot)) : QString());
}

SoapAnswer dayRecords(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(BadLogin);
    const QString code = params.value(3).trimmed();
    if (params.value(2).trimmed().compare(QLatin1String("HQFQ"), Qt::CaseInsensitive) != 0 || !DemoFindStock(code))
        return SoapAnswer::ok({});
    const QList<MarketDay> days = MarketSimulation::days(code, DemoClock::now());
    QStringList rows;
    for (qsizetype i = startOf(params.value(4)); i < days.size(); ++i)
        rows.append(dayRow(code, days.at(i)));
    return SoapAnswer::ok(DemoPackText(rows.join(u'^')));
}

SoapAnswer minuteRecords(const QStringList &params)
{
    if (!DemoAccounts::instance().check(params.value(0), params.value(1)))
        return SoapAnswer::ok(BadLogin);
    const QString code = params.value(3).trimmed();
    if (params.value(2).trimmed().compare(QLatin1String("HQMB"), Qt::CaseInsensitive) != 0 || !DemoFindStock(code))
        return SoapAnswer::ok({});
    const QList<MarketMinute> minutes = MarketSimulation::minutes(code, DemoClock::now());
    QStringList rows;
    for (qsizetype i = startOf(params.value(4)); i < minutes.size(); ++i)
        rows.append(minuteRow(code, minutes.at(i)));
    return SoapAnswer::ok(DemoPackText(rows.join(u'^')));
}

// Keeps the parameters of the last request, for the tests' checks (/demo/lastrequest).
SoapHandler recorded(const QString &operation, SoapAnswer (*handler)(const QStringList &))
{
    return [operation, handler](const QStringList &params) {
        ReportSample::lastRequests().insert(operation, params);
        return handler(params);
    };
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addOperation(QStringLiteral("getquotazip"), recorded(QStringLiteral("getquotazip"), quote));
    registry.addOperation(QStringLiteral("getkquotazip"), recorded(QStringLiteral("getkquotazip"), dayRecords));
    registry.addOperation(QStringLiteral("getquotazipbyindex"),
                          recorded(QStringLiteral("getquotazipbyindex"), minuteRecords));
});

} // namespace
