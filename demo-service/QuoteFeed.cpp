/*
 * Serves the simulated quote feed page and its control page. `feed` splits the code list in the
 * path, builds one line per code from the `MarketSimulation` snapshot at the demo clock's time,
 * encodes the text as GBK and hands it out whole or through one of the body generators, as the
 * mode held in `DemoSettings` says. `feedRequests` and `lastAnswerBytes` are shared counters:
 * `feed` counts the request and resets the byte count, each body generator raises it as it hands
 * out bytes, and `control` reports both. `control` also switches the mode through `setFeedMode`
 * and sets the body size of the "sized" mode.
 */
#include "QuoteFeed.h"

#include "DemoClock.h"
#include "DemoCodeTables.h"
#include "DemoRegistry.h"
#include "DemoSettings.h"
#include "MarketSimulation.h"

#include <QStringEncoder>

namespace {

// `feed` strips this prefix by its length, and the page is registered with '*' appended so any
// code list matches.
const QString FeedPath = QStringLiteral("/format=text&list=");

QString number(double value)
{
    return QString::number(value, 'f', 3);
}

struct FeedQuote
{
    double open = 0;
    double prevClose = 0;
    double price = 0;
    double high = 0;
    double low = 0;
    double volume = 0;      // shares
    double turnover = 0;
    QDateTime time;
};

// The simulation counts volume in lots of 100 shares, so it is multiplied by 100 here; a code
// without a snapshot gives no quote.
std::optional<FeedQuote> feedQuote(const QString &code)
{
    const std::optional<MarketSnapshot> snapshot = MarketSimulation::snapshot(code, DemoClock::now());
    if (!snapshot)
        return std::nullopt;
    return FeedQuote{snapshot->open, snapshot->prevClose, snapshot->price, snapshot->high, snapshot->low,
                     snapshot->volume * 100.0, snapshot->turnover, snapshot->time};
}

// A Shanghai or Shenzhen line: name, open, previous close, price, high, low, bid, ask,
// volume, turnover, five bid and five ask levels (volume, price), date, time, status.
QString shSzLine(const QString &feedCode, const QString &name, const FeedQuote &q)
{
    QStringList fields{name, number(q.open), number(q.prevClose), number(q.price), number(q.high), number(q.low),
                       number(q.price), number(q.price), QString::number(q.volume, 'f', 0),
                       QString::number(q.turnover, 'f', 0)};
    // Twenty order-book fields alternate volume and price: even positions get "0", odd ones the
    // current price, so all five bid and five ask levels sit at the price with no volume.
    for (int i = 0; i < 20; ++i)
        fields.append(i % 2 ? number(q.price) : QStringLiteral("0"));
    fields += {q.time.toString(QStringLiteral("yyyy-MM-dd")), q.time.toString(QStringLiteral("HH:mm:ss")),
               QStringLiteral("00")};
    return feedCode + u'=' + fields.join(u',');
}

// A Hong Kong line: English and Chinese name, open, previous close, high, low, price,
// change, change in per cent, bid, ask, turnover, volume, two ratios, the year's high and
// low, date, time.
QStringList hkFields(const FeedQuote &q)
{
    // The percentage is 0 when the previous close is not positive; the year's high and low are
    // simply the day's high times 1.2 and low times 0.8.
    const double change = q.price - q.prevClose;
    return {QStringLiteral("HSI"), QStringLiteral("恒生指数"), number(q.open), number(q.prevClose), number(q.high),
            number(q.low), number(q.price), number(change),
            number(q.prevClose > 0 ? 100.0 * change / q.prevClose : 0), QStringLiteral("0"), QStringLiteral("0"),
            QString::number(q.turnover, 'f', 0), QString::number(q.volume, 'f', 0), QStringLiteral("0"),
            QStringLiteral("0"), number(q.high * 1.2), number(q.low * 0.8),
            q.time.toString(QStringLiteral("yyyy/MM/dd")), q.time.toString(QStringLiteral("HH:mm"))};
}

QString feedLine(const QString &feedCode, bool shortHangSeng)
{
    // The Hang Seng code matches in any case but is always looked up as "HKHSI"; the short form
    // keeps the first six fields: both names, open, previous close, high and low.
    if (feedCode.compare(QLatin1String("hkHSI"), Qt::CaseInsensitive) == 0) {
        const std::optional<FeedQuote> q = feedQuote(QStringLiteral("HKHSI"));
        if (!q)
            return feedCode + u'=';
        QStringList fields = hkFields(*q);
        if (shortHangSeng)
            fields = fields.mid(0, 6);
        return feedCode + u'=' + fields.join(u',');
    }
    // The lookup uses the upper-cased code while the line keeps the code as sent, so "sh600000"
    // answers "sh600000=..." with the data of "SH600000"; unknown codes answer just "code=".
    const QString code = feedCode.toUpper();
    const DemoStock *stock = DemoFindStock(code);
    const std::optional<FeedQuote> q = stock ? feedQuote(code) : std::nullopt;
    return q ? shSzLine(feedCode, stock->name, *q) : feedCode + u'=';
}

int &feedRequests()
{
    static int count = 0;
    return count;
}

// The body bytes of the last feed answer handed out so far.
qint64 &lastAnswerBytes()
{
    static qint64 bytes = 0;
    return bytes;
}

// The endless body: the answer's lines over and over, in pieces of about 64 KB.
std::function<QByteArray()> endlessBody(const QByteArray &answer)
{
    // The answer is repeated 65536 / size times, at least once: a 1,000-byte answer makes pieces
    // of 65 copies, 65,000 bytes, and an answer over 64 KB is one copy.
    const QByteArray piece = answer.repeated(qMax<qsizetype>(1, 65536 / qMax<qsizetype>(1, answer.size())));
    return [piece] {
        // The check comes before the addition, so the last piece can carry the count past the
        // limit.
        if (lastAnswerBytes() >= EndlessFeedBytes)
            return QByteArray();
        lastAnswerBytes() += piece.size();
        return piece;
    };
}

// The body size of the "sized" mode.
qint64 &sizedBytes()
{
    static qint64 bytes = 8192;
    return bytes;
}

// The answer's last line padded with blanks to the size asked for (an answer already as long
// stays as it is), all handed out at once.
std::function<QByteArray()> sizedBody(const QByteArray &answer)
{
    QByteArray body = answer;
    // Blanks go in before the last byte, the final newline, so the body still ends with it; a
    // 500-byte answer at 8,192 gets 7,692 blanks.
    if (sizedBytes() > body.size())
        body.insert(body.size() - 1, QByteArray(sizedBytes() - body.size(), ' '));
    return [body, given = false]() mutable {
        if (given)
            return QByteArray();
        given = true;
        // The count is set, not added to, since the whole body goes out in this one call.
        lastAnswerBytes() = body.size();
        return body;
    };
}

// The trickle: the answer one byte at a time.
std::function<QByteArray()> trickleBody(const QByteArray &answer)
{
    // Each call hands out the next single byte, and `sent` is kept per body, so every request
    // trickles from its own start.
    return [answer, sent = qsizetype(0)]() mutable {
        if (sent >= answer.size())
            return QByteArray();
        ++lastAnswerBytes();
        return answer.mid(sent++, 1);
    };
}

PageAnswer feed(const PageRequest &request)
{
    // The count and reset come before the mode checks, so "hang" and "error500" requests are
    // counted too, with zero bytes sent.
    ++feedRequests();
    lastAnswerBytes() = 0;
    const QString mode = DemoSettings::instance().feedMode;
    if (mode == QLatin1String("hang"))
        return PageAnswer::noAnswer();
    if (mode == QLatin1String("error500"))
        return {500, "text/plain", "internal server error", {}};
    QStringList codes = request.path.mid(FeedPath.size()).split(u',', Qt::SkipEmptyParts);
    // "three-lines" drops the last requested code, so the answer has one line fewer than asked
    // for.
    if (mode == QLatin1String("three-lines") && !codes.isEmpty())
        codes.removeLast();
    QStringList lines;
    for (const QString &code : codes)
        lines.append(feedLine(code.trimmed(), mode == QLatin1String("short-hsi")));
    QStringEncoder encoder("GBK");
    const QByteArray answer = encoder.encode(lines.join(u'\n') + u'\n');
    const QByteArray contentType = "text/plain; charset=GBK";
    if (mode == QLatin1String("endless"))
        return PageAnswer::stream(contentType, endlessBody(answer), 0);
    if (mode == QLatin1String("trickle"))
        return PageAnswer::stream(contentType, trickleBody(answer), 1000);
    if (mode == QLatin1String("sized"))
        return PageAnswer::stream(contentType, sizedBody(answer), 0);
    // The remaining modes, "normal", "three-lines" and "short-hsi", answer in one piece with the
    // full size recorded.
    lastAnswerBytes() = answer.size();
    return {200, contentType, answer, {}};
}

PageAnswer control(const PageRequest &request)
{
    const QString mode = request.query.queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded);
    // An empty mode leaves the mode as it is; an unknown mode makes the answer 400, and then the
    // size is not changed either.
    bool ok = mode.isEmpty() || setFeedMode(mode);
    if (request.query.hasQueryItem(QStringLiteral("bytes"))) {
        bool isNumber = false;
        const qint64 bytes = request.query.queryItemValue(QStringLiteral("bytes")).toLongLong(&isNumber);
        // The size must be a whole number from 0 to EndlessFeedBytes; the reply shows the current
        // state even with status 400.
        ok = ok && isNumber && bytes >= 0 && bytes <= EndlessFeedBytes;
        if (ok)
            sizedBytes() = bytes;
    }
    return {ok ? 200 : 400, "text/plain; charset=utf-8",
            QStringLiteral("mode=%1\nrequests=%2\nsent=%3\n")
                .arg(DemoSettings::instance().feedMode)
                .arg(feedRequests())
                .arg(lastAnswerBytes())
                .toUtf8(),
            {}};
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addPage(FeedPath + u'*', feed);
    registry.addPage(QStringLiteral("/demo/feed"), control);
});

} // namespace

const QStringList &quoteFeedModes()
{
    static const QStringList modes{QStringLiteral("normal"), QStringLiteral("three-lines"),
                                   QStringLiteral("short-hsi"), QStringLiteral("error500"), QStringLiteral("hang"),
                                   QStringLiteral("endless"), QStringLiteral("trickle"), QStringLiteral("sized")};
    return modes;
}

bool setFeedMode(const QString &mode)
{
    // The match is exact and case-sensitive against the list above.
    if (!quoteFeedModes().contains(mode))
        return false;
    DemoSettings::instance().feedMode = mode;
    return true;
}
