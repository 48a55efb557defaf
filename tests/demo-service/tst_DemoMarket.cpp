// The demo's market, rankings, rating counts, pages and quote feed, checked over HTTP against
// the running demo with its clock fixed, for the facts the client's loaders and pages rely on.

#include "mainwindow/ReportConditions.h"
#include "platform/Gbk.h"
#include "service/LoginFiles.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A Friday, 35 minutes into the Shanghai session and 5 into Hong Kong's.
const QString Now = QStringLiteral("2026-12-11 10:05");
const QString FeedPath = QStringLiteral("/format=text&list=sh000001,sz399001,sz399300,hkHSI");
// A stock listed a few weeks before the demo's day (fewer than 60 trading days).
const QString YoungStock = QStringLiteral("SH688007");

// Puts the demo account's name and password in front of every parameter list.
// unknownCodeAndBadLogin calls CallSoap directly instead, so that it can send a wrong password.
QString call(const QString &operation, const QStringList &parameters)
{
    return CallSoap(operation, QStringList{QStringLiteral("demo"), QStringLiteral("stock888")} + parameters);
}

// The rows of a packed day or minute reply, each split into its fields.
QList<QStringList> packedRows(const QString &reply)
{
    // Records are separated by "^" in the unpacked reply, and each record is then split into its
    // fields. The tests expect a reply with no records to give an empty list: past the end of the
    // history, and before any listing.
    QStringList rowTexts;
    SplitText(QStringLiteral("^"), UnpackReply(reply), rowTexts);
    QList<QStringList> rows;
    for (const QString &row : std::as_const(rowTexts))
        rows.append(SplitFields(row));
    return rows;
}

// The index is the first record returned, so 0 gives the whole history. dayRecords asks for last -
// 2 and expects exactly the last three records.
QList<QStringList> dayRows(const QString &code, int index)
{
    return packedRows(call(QStringLiteral("getkquotazip"), {QStringLiteral("HQFQ"), code, QString::number(index)}));
}

// The count is how many minute records to skip. 0 gives the whole session, and count - 3 gives the
// final three.
QList<QStringList> minuteRows(const QString &code, int count)
{
    return packedRows(call(QStringLiteral("getquotazipbyindex"), {QStringLiteral("HQMB"), code, QString::number(count)}));
}

// The snapshot's fields as the tests read them: 3 the time, 5 the previous close, 6 the first
// price of the session, 7 the high, 8 the low and 9 the latest price.
QStringList snapshot(const QString &code)
{
    return SplitFields(UnpackReply(call(QStringLiteral("getquotazip"), {QStringLiteral("HQ0"), code})));
}

// Minute and snapshot times carry seconds. A text in another shape gives an invalid QDateTime, and
// the isValid and ordering checks would then fail.
QDateTime moment(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// finished stays false when the ten-second limit stops the wait first. status stays 0 when no HTTP
// status arrived.
struct HttpAnswer
{
    bool finished = false;
    int status = 0;
    QByteArray body;
};

// A GET that also tells the status.
HttpAnswer httpGet(const QString &url)
{
    QNetworkAccessManager manager;
    // No proxy, so the request goes straight to the local demo.
    manager.setProxy(QNetworkProxy::NoProxy);
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    // The local loop ends at whichever comes first: the reply finishing or the ten-second timer.
    // If the timer wins, the unfinished reply is read as it is, and the unique_ptr deletes it on
    // return.
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(10000);
    loop.exec();
    HttpAnswer answer;
    answer.finished = reply->isFinished();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    return answer;
}

int feedRequests(const DemoService &demo)
{
    // The demo's /demo/feed page reports how many feed requests it has taken, as "requests=N". If
    // the text is not found, the empty capture turns into 0.
    const QRegularExpression count(QStringLiteral("requests=(\\d+)"));
    return count.match(QString::fromUtf8(demo.get(QStringLiteral("/demo/feed")))).captured(1).toInt();
}

QList<QStringList> feedLines(const QByteArray &body)
{
    QList<QStringList> lines;
    // The feed body is GBK text. It is decoded, split into lines, and each line is split into its
    // values; quoteFeed compares how many values each line has.
    for (const QString &line : SplitLines(Gbk::decode(body)))
        lines.append(SplitValues(line));
    return lines;
}

} // namespace

class TestDemoMarket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One demo, its clock fixed at Now, serves every test. The program folder made from its
        // base URL lives as long as the test object. Tests that start another demo make a folder
        // for it before calling, and youngStockKeepsItsHistory relies on its calls then reaching
        // that demo.
        m_demo = std::make_unique<DemoService>(QStringList{QStringLiteral("--now"), Now});
        QVERIFY(m_demo->isRunning());
        m_folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
    }

    void dayRecords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("young");
        QTest::newRow("Shanghai share") << "SH600000" << false;
        QTest::newRow("Shenzhen index") << "SZ399001" << false;
        QTest::newRow("Hong Kong share") << "HKHK0001" << false;
        // The young row expects a short history; the established rows expect more than a thousand
        // trading days.
        QTest::newRow("young share") << YoungStock << true;
    }

    void dayRecords()
    {
        QFETCH(QString, code);
        QFETCH(bool, young);
        const QList<QStringList> all = dayRows(code, 0);
        // For example, a stock listed a few weeks before the demo's day has between 5 and 59
        // records; any other code must have over 1000.
        QVERIFY(young ? all.size() < 60 && all.size() >= 5 : all.size() > 1000);
        QDate previous;
        int signChanges = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QStringList &row = all.at(i);
            // Fields used: 1 the date, 2 to 5 open, high, low and close, and 8 a signed value
            // whose sign changes are counted.
            QVERIFY2(row.size() >= 18, qPrintable(row.join(u'|')));
            const QDate date = QDate::fromString(row.at(1), QStringLiteral("yyyy-MM-dd"));
            QVERIFY(date.isValid() && date.dayOfWeek() <= 5);
            // Dates must rise strictly, with no weekend days and no repeats.
            QVERIFY(!previous.isValid() || date > previous);
            previous = date;
            const double open = row.at(2).toDouble(), high = row.at(3).toDouble(), low = row.at(4).toDouble(),
                         close = row.at(5).toDouble();
            QVERIFY(low > 0 && low <= qMin(open, close) && high >= qMax(open, close));
            // A change of sign counts whenever field 8 moves between positive and not positive
            // from one day to the next.
            if (i > 0 && (row.at(8).toDouble() > 0) != (all.at(i - 1).at(8).toDouble() > 0))
                ++signChanges;
        }
        // The history ends on the demo's Friday itself, even though that day's session is still
        // running.
        QCOMPARE(previous, QDate(2026, 12, 11));
        if (!young)
            QVERIFY(signChanges > 10);   // the day chart gets buy and sell marks

        // The reply begins with the record at the index sent; past the end there is none.
        const int last = int(all.size()) - 1;
        const QList<QStringList> tail = dayRows(code, last - 2);
        QCOMPARE(tail, all.mid(last - 2));
        QVERIFY(dayRows(code, last + 1).isEmpty());
        // An index past the end still gets a non-empty reply that holds no records. An unknown
        // code, by contrast, gets an empty string, as unknownCodeAndBadLogin checks.
        QVERIFY(!call(QStringLiteral("getkquotazip"), {QStringLiteral("HQFQ"), code, QString::number(last + 1)}).isEmpty());
    }

    void youngStockKeepsItsHistory()
    {
        // A client's day cache counts on index 0 being the same day tomorrow: the listing day
        // does not move with the session's day, and the days already over stay as they were.
        const QList<QStringList> friday = dayRows(YoungStock, 0);
        // The Wednesday clock adds Monday, Tuesday and Wednesday, which accounts for the size + 3
        // compared below.
        DemoService later({QStringLiteral("--now"), QStringLiteral("2026-12-16 15:30")});
        QVERIFY(later.isRunning());
        // This folder points the following call at the Wednesday demo.
        TempProgramFolder folder(later.baseUrl());
        const QList<QStringList> wednesday = dayRows(YoungStock, 0);
        QVERIFY(!friday.isEmpty());
        QCOMPARE(wednesday.size(), friday.size() + 3);
        // The days before Friday must match exactly. Friday itself is compared only by date,
        // because at 10:05 its session was still open and its prices could still move by the
        // close.
        QCOMPARE(wednesday.mid(0, friday.size() - 1), friday.mid(0, friday.size() - 1));
        QCOMPARE(wednesday.at(friday.size() - 1).at(1), QStringLiteral("2026-12-11"));
    }

    void minuteRecords_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        // The counts include both ends of the range. From 09:30 to 10:05 is 36 minutes. The midday
        // rows give 121 for 09:30 to 11:30, then 123 at 13:02, because the afternoon adds only
        // 13:01 and 13:02. A complete day is 121 + 120 = 241 records.
        QTest::newRow("Shanghai, morning") << Now << "SH600000" << "2026-12-11 09:30:00" << "2026-12-11 10:05:00" << 36;
        QTest::newRow("Hong Kong, morning") << Now << "HKHK0001" << "2026-12-11 10:00:00" << "2026-12-11 10:05:00" << 6;
        QTest::newRow("Shanghai, midday break")
            << "2026-12-11 12:10" << "SZ000001" << "2026-12-11 09:30:00" << "2026-12-11 11:30:00" << 121;
        QTest::newRow("Shanghai, afternoon")
            << "2026-12-11 13:02" << "SZ000001" << "2026-12-11 09:30:00" << "2026-12-11 13:02:00" << 123;
        // Before the open, and at the weekend, the minutes are those of the last complete session.
        QTest::newRow("before the open: the day before, complete")
            << "2026-12-11 08:00" << "SH000001" << "2026-12-10 09:30:00" << "2026-12-10 15:00:00" << 241;
        QTest::newRow("Saturday: Friday complete")
            << "2026-12-12 11:00" << "SH600036" << "2026-12-11 09:30:00" << "2026-12-11 15:00:00" << 241;
        QTest::newRow("Hong Kong, after the close")
            << "2026-12-11 18:00" << "HKHK0700" << "2026-12-11 10:00:00" << "2026-12-11 16:00:00" << 241;
    }

    void minuteRecords()
    {
        QFETCH(QString, now);
        QFETCH(QString, code);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, count);
        std::unique_ptr<DemoService> other;
        std::unique_ptr<TempProgramFolder> folder;
        // Only rows whose clock differs from Now start their own demo and folder. Both are
        // released when the row ends.
        if (now != Now) {
            other = std::make_unique<DemoService>(QStringList{QStringLiteral("--now"), now});
            QVERIFY(other->isRunning());
            folder = std::make_unique<TempProgramFolder>(other->baseUrl());
        }
        const QList<QStringList> all = minuteRows(code, 0);
        QCOMPARE(all.size(), count);
        QCOMPARE(all.first().value(1), first);
        QCOMPARE(all.last().value(1), last);
        for (qsizetype i = 0; i < all.size(); ++i) {
            QVERIFY2(all.at(i).size() >= 19, qPrintable(all.at(i).join(u'|')));
            // Each minute must be strictly later than the one before it.
            QVERIFY(i == 0 || moment(all.at(i).at(1)) > moment(all.at(i - 1).at(1)));
        }
        // The records after the count held; none after the last.
        QCOMPARE(minuteRows(code, count - 3), all.mid(count - 3));
        QVERIFY(minuteRows(code, count).isEmpty());

        // The snapshot agrees with the minutes: the last price, bounded by high and low.
        const QStringList quote = snapshot(code);
        // The snapshot has exactly 37 fields, and its time must parse.
        QCOMPARE(quote.size(), 37);
        QVERIFY(moment(quote.at(3)).isValid());
        const double price = quote.at(9).toDouble();
        QCOMPARE(price, all.last().at(2).toDouble());
        QVERIFY(quote.at(7).toDouble() >= price && price >= quote.at(8).toDouble());
        // The session's first minute price is the snapshot's field 6.
        QCOMPARE(quote.at(6).toDouble(), all.first().at(2).toDouble());
        // The previous close is the day before's close in the day records.
        const QList<QStringList> days = dayRows(code, 0);
        QCOMPARE(days.last().at(1), last.left(10));
        // The previous close is the close in the second-to-last day record. The last day record's
        // close equals the latest price, so today's day record follows the live session.
        QCOMPARE(quote.at(5).toDouble(), days.at(days.size() - 2).at(5).toDouble());
        QCOMPARE(days.last().at(5).toDouble(), price);
    }

    void unknownCodeAndBadLogin()
    {
        // An empty code is treated as unknown, just like the two codes that are not listed.
        for (const QString &code : {QStringLiteral("SH999999"), QStringLiteral("HKHK9999"), QString()}) {
            QCOMPARE(call(QStringLiteral("getquotazip"), {QStringLiteral("HQ0"), code}), QString());
            QCOMPARE(call(QStringLiteral("getkquotazip"), {QStringLiteral("HQFQ"), code, QStringLiteral("0")}), QString());
            QCOMPARE(call(QStringLiteral("getquotazipbyindex"), {QStringLiteral("HQMB"), code, QStringLiteral("0")}), QString());
            QCOMPARE(call(QStringLiteral("calrep"), {code}), QString());
        }
        for (const QString &operation : {QStringLiteral("getquotazip"), QStringLiteral("getkquotazip"),
                                         QStringLiteral("getquotazipbyindex"), QStringLiteral("calrep"),
                                         QStringLiteral("getcommendstocklist")}) {
            // The extra parameters give every operation the same shape of call. Only the password
            // makes it fail, with "FAIL" on the first line and a non-empty second line.
            const QString reply = CallSoap(operation, {QStringLiteral("demo"), QStringLiteral("wrong"), QStringLiteral("HQ0"),
                                                       QStringLiteral("SH600000"), QStringLiteral("0")});
            const QStringList lines = SplitLines(reply);
            QCOMPARE(lines.value(0), QStringLiteral("FAIL"));
            QVERIFY(!lines.value(1).isEmpty());
        }
    }

    void ratingCounts()
    {
        // The counts are those of the reports that rate the stock, by the client's own
        // buy, hold and sell sections.
        const QStringList lines = SplitLines(call(QStringLiteral("getcontentlist2"),
                                                  {QStringLiteral("543"), QStringLiteral("1"), QStringLiteral("500"),
                                                   QStringLiteral("(pjstockcode='600000')")}));
        QCOMPARE(lines.value(0), QStringLiteral("OK"));
        int counts[3] = {0, 0, 0};
        // The first four lines are skipped, and field 6 of each report is its rating. A rating
        // counts once in each section whose list holds it.
        for (const QString &line : lines.mid(4)) {
            const QString rating = SplitFields(line).value(6);
            for (int section = 0; section < 3; ++section)
                counts[section] += ReportConditions::ratingSection(section).contains(rating) ? 1 : 0;
        }
        QVERIFY(counts[0] + counts[1] + counts[2] > 0);
        const QString expected = QStringLiteral("%1|%2|%3").arg(counts[0]).arg(counts[1]).arg(counts[2]);
        // calrep answers the three counts joined by "|". The code gives the same answer with or
        // without its market prefix.
        QCOMPARE(call(QStringLiteral("calrep"), {QStringLiteral("SH600000")}), expected);
        QCOMPARE(call(QStringLiteral("calrep"), {QStringLiteral("600000")}), expected);

        // The codes whose answers the client must not take.
        QCOMPARE(SplitFields(call(QStringLiteral("calrep"), {QStringLiteral("SZ000002")})).size(), 2);
        const QStringList words = SplitFields(call(QStringLiteral("calrep"), {QStringLiteral("SZ000858")}));
        QCOMPARE(words.size(), 3);
        for (const QString &word : words) {
            bool number = false;
            word.toDouble(&number);
            QVERIFY(!number);
        }
    }

    void ranking_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("period");
        // Each of the six periods is checked in both modes, Buy and Sel.
        for (const int period : {1, 3, 5, 10, 20, 30}) {
            QTest::addRow("strong %d", period) << "Buy" << period;
            QTest::addRow("weak %d", period) << "Sel" << period;
        }
    }

    void ranking()
    {
        QFETCH(QString, mode);
        QFETCH(int, period);
        // Every ranking is dated on the demo's day.
        QCOMPARE(call(QStringLiteral("getcommenddate"), {mode}), QStringLiteral("2026-12-11"));
        const QStringList lines = SplitLines(call(QStringLiteral("getcommendstocklist"), {QString(), mode, QString::number(period)}));
        QVERIFY(lines.size() >= 10);
        // The starting bound lets the first line pass. Buy lines must fall by change and Sel lines
        // rise, each within 0.01.
        double before = mode == QLatin1String("Buy") ? 1e9 : -1e9;
        for (const QString &line : lines) {
            const QStringList fields = SplitFields(line);
            QVERIFY2(fields.size() >= 10, qPrintable(line));
            const double then = fields.at(3).toDouble();
            const double latest = fields.at(4).toDouble();
            const double change = 100.0 * (latest - then) / then;
            QVERIFY(mode == QLatin1String("Buy") ? change <= before + 0.01 : change >= before - 0.01);
            before = change;
            QVERIFY(fields.at(8).endsWith(u'%'));
            // Field 8 is the change as a percentage, negated for Sel. For example, a close of 10
            // then 9 is a change of -10, which Buy shows as "-10%" and Sel as "10%".
            QVERIFY(qAbs(fields.at(8).chopped(1).toDouble() - (mode == QLatin1String("Buy") ? change : -change)) < 0.01);
            // Field 9 gives three counts in exactly this text; no other characters are allowed
            // around them.
            QVERIFY(QRegularExpression(QStringLiteral("\\A买:\\d+ 观:\\d+ 卖:\\d+\\z")).match(fields.at(9)).hasMatch());
        }
        // The top stock's closes are those of its day records.
        const QStringList top = SplitFields(lines.first());
        const QList<QStringList> days = dayRows(top.at(0), 0);
        QVERIFY(days.size() > period);
        QCOMPARE(top.at(4), days.last().at(5));
        // Field 3 is the close from period trading days back. With period 5 and 1500 day records,
        // that is index 1494, and field 2 is that record's date.
        QCOMPARE(top.at(3), days.at(days.size() - 1 - period).at(5));
        QCOMPARE(top.at(2), days.at(days.size() - 1 - period).at(1));
        QCOMPARE(top.at(7), QString::number(period));
    }

    void forecastOpinions_data()
    {
        QTest::addColumn<QString>("day");
        QTest::newRow("the demo's day") << "2026-12-11";
        QTest::newRow("a Monday") << "2026-12-07";
        QTest::newRow("weeks before") << "2026-10-15";
    }

    void forecastOpinions()
    {
        QFETCH(QString, day);
        // The terms confine the publication time to the 24 hours of the day. Each of the four
        // opinion terms must find at least one report, and every report's field 3 must be that
        // day.
        const QString dayTerms = QStringLiteral("and(pubdate>=UNIX_TIMESTAMP('%1 00:00:00'))and(pubdate<=UNIX_TIMESTAMP('%1 23:59:59'))").arg(day);
        for (const QString &opinion : {QStringLiteral("guessindex>0"), QStringLiteral("guessindex=1"),
                                       QStringLiteral("guessindex=2"), QStringLiteral("guessindex=3")}) {
            const QStringList lines = SplitLines(call(QStringLiteral("getcontentlist2"),
                                                      {QStringLiteral("543"), QStringLiteral("1"), QStringLiteral("40"),
                                                       u'(' + opinion + u')' + dayTerms}));
            QCOMPARE(lines.value(0), QStringLiteral("OK"));
            QVERIFY2(lines.size() > 4, qPrintable(opinion));
            for (const QString &line : lines.mid(4))
                QCOMPARE(SplitFields(line).value(3), day);
        }
        const HttpAnswer page = httpGet(m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/dp/dp.php?date=") + day);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<svg"));
        // A weekend date still gets a page with status 200, and the page names the date it was
        // asked for.
        const HttpAnswer weekend = httpGet(m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/dp/dp.php?date=2026-12-13"));
        QCOMPARE(weekend.status, 200);
        QVERIFY(weekend.body.contains("2026-12-13"));
    }

    void companyFiles()
    {
        const QString base = m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/f10/getf10.php?");
        // The company pages t=1 to t=16 for SZ000651 must each contain the company's name.
        for (int t = 1; t <= 16; ++t) {
            const HttpAnswer page = httpGet(base + QStringLiteral("t=%1&stockcode=SZ000651").arg(t));
            QCOMPARE(page.status, 200);
            QVERIFY(QString::fromUtf8(page.body).contains(QStringLiteral("格力电器")));
        }
        // The Hong Kong page is asked for with k=hk and t=999.
        const HttpAnswer hk = httpGet(base + QStringLiteral("k=hk&t=999&stockcode=HKHK0001"));
        QVERIFY(QString::fromUtf8(hk.body).contains(QStringLiteral("长江实业")));
    }

    void quoteFeed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("fieldCounts");
        QTest::newRow("normal") << "normal" << 200 << QList<int>{33, 33, 33, 19};
        QTest::newRow("three lines") << "three-lines" << 200 << QList<int>{33, 33, 33};
        QTest::newRow("short Hang Seng line") << "short-hsi" << 200 << QList<int>{33, 33, 33, 6};
        QTest::newRow("server error") << "error500" << 500 << QList<int>{};
    }

    void quoteFeed()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QList<int>, fieldCounts);
        // The demo echoes "mode=..." once it has switched.
        QVERIFY(m_demo->get(QStringLiteral("/demo/feed?mode=") + mode).startsWith(("mode=" + mode).toUtf8()));
        const HttpAnswer answer = httpGet(m_demo->baseUrl() + FeedPath);
        // The mode is set back to normal before any check can stop the test, so later tests always
        // see the normal feed.
        m_demo->get(QStringLiteral("/demo/feed?mode=normal"));
        QCOMPARE(answer.status, status);
        if (status != 200)
            return;
        const QList<QStringList> lines = feedLines(answer.body);
        QList<int> counts;
        for (const QStringList &line : lines)
            counts.append(int(line.size()));
        // The normal feed has three lines of 33 values and a 19-value Hong Kong line. short-hsi
        // gives a 6-value line instead, and three-lines drops the fourth line.
        QCOMPARE(counts, fieldCounts);
        // Latest values at the demo clock's time, with the previous closes before them.
        const QList<QPair<QString, int>> indexes{{QStringLiteral("SH000001"), 0}, {QStringLiteral("SZ399001"), 1},
                                                 {QStringLiteral("SZ399300"), 2}};
        for (const auto &[code, line] : indexes) {
            const QStringList quote = snapshot(code);
            QCOMPARE(lines.at(line).at(3).toDouble(), quote.at(9).toDouble());
            // Field 3 of each index line is the latest price, and field 2 is the previous close.
            QCOMPARE(lines.at(line).at(2).toDouble(), quote.at(5).toDouble());
        }
        // Only a Hong Kong line with at least 7 values is checked here; the 6-value short line
        // skips it.
        if (lines.size() == 4 && lines.at(3).size() >= 7)
            QVERIFY(lines.at(3).at(6).toDouble() > 1000 && lines.at(3).at(3).toDouble() > 1000);
    }

    void quoteFeedHangs()
    {
        // The count is taken before hang mode is set. A higher count later shows the demo has
        // received the new request.
        const int before = feedRequests(*m_demo);
        QVERIFY(m_demo->get(QStringLiteral("/demo/feed?mode=hang")).startsWith("mode=hang"));
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(m_demo->baseUrl() + FeedPath))));
        // Once the demo has taken the request, it has held it rather than answered.
        QTRY_VERIFY(feedRequests(*m_demo) > before);
        QCoreApplication::processEvents();
        QVERIFY(!reply->isFinished());
        // The held request is aborted, and normal mode is restored. A fresh request must then get
        // all four lines.
        reply->abort();
        QVERIFY(m_demo->get(QStringLiteral("/demo/feed?mode=normal")).startsWith("mode=normal"));
        QCOMPARE(feedLines(httpGet(m_demo->baseUrl() + FeedPath).body).size(), 4);
    }

    void feedModeOption()
    {
        // The start option has the same effect as switching the mode at run time. An unknown mode
        // makes the demo refuse to start.
        DemoService demo({QStringLiteral("--feed-mode"), QStringLiteral("three-lines"), QStringLiteral("--now"), Now});
        QVERIFY(demo.isRunning());
        QCOMPARE(feedLines(httpGet(demo.baseUrl() + FeedPath).body).size(), 3);
        DemoService refused({QStringLiteral("--feed-mode"), QStringLiteral("sometimes")});
        QVERIFY(!refused.isRunning());
    }

    void beforeTheMarket()
    {
        // A clock set before any simulated listing: known codes have no quotes yet.
        DemoService demo({QStringLiteral("--now"), QStringLiteral("2001-03-05 10:00")});
        QVERIFY(demo.isRunning());
        TempProgramFolder folder(demo.baseUrl());
        QVERIFY(dayRows(QStringLiteral("SH600000"), 0).isEmpty());
        QVERIFY(minuteRows(QStringLiteral("SH000001"), 0).isEmpty());
        QCOMPARE(call(QStringLiteral("getquotazip"), {QStringLiteral("HQ0"), QStringLiteral("HKHK0001")}), QString());
        const QList<QStringList> lines = feedLines(httpGet(demo.baseUrl() + FeedPath).body);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(3).size(), 1);
        QVERIFY(!call(QStringLiteral("getcommenddate"), {QStringLiteral("Buy")}).isEmpty());
    }

    void longConditions()
    {
        // 8,000 terms are read and answered; 16,000 exceed the accepted length.
        QString eightThousand;
        // That is 7999 terms of "id=0 or " plus one last term, 8000 in all. It comes to 7999 × 8 +
        // 9 = 64001 characters, under 65536.
        for (int i = 0; i < 7999; ++i)
            eightThousand += QStringLiteral("id=0 or ");
        eightThousand += QStringLiteral("id=100001");
        QVERIFY(eightThousand.size() < 64 * 1024);
        const QStringList found = SplitLines(call(QStringLiteral("getcontentlist2"),
                                                  {QStringLiteral("543"), QStringLiteral("1"), QStringLiteral("40"), eightThousand}));
        QCOMPARE(found.value(0), QStringLiteral("OK"));
        // The answer is "OK", then three more lines, then the single matching report, id 100001.
        QCOMPARE(found.size(), 5);
        QCOMPARE(SplitFields(found.at(4)).value(0), QStringLiteral("100001"));

        // The doubled condition is 2 × 64001 + 4 = 128006 characters long.
        const QString sixteenThousand = eightThousand + QStringLiteral(" or ") + eightThousand;
        const QStringList refused = SplitLines(call(QStringLiteral("getcontentlist2"),
                                                    {QStringLiteral("543"), QStringLiteral("1"), QStringLiteral("40"), sixteenThousand}));
        QCOMPARE(refused.value(0), QStringLiteral("FAIL"));
        QVERIFY(!refused.value(1).isEmpty());
    }

    // "--version 2.0" shows the update path once: the demo announces the newer client until it
    // has handed out the update download, and then the version of the installed layout, which
    // nothing rewrites, so that the updated client logs in instead of updating again.
    void newerVersionAnnouncedUntilDownloaded()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString update = folder.filePath(QStringLiteral("Tessival"));
        QFile file(update);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the new client") > 0);
        file.close();
        // This demo announces version 2.0 and hands out this file as the update.
        DemoService demo({QStringLiteral("--version"), QStringLiteral("2.0"), QStringLiteral("--update-file"), update});
        QVERIFY(demo.isRunning());
        TempProgramFolder programFolder(demo.baseUrl());
        QFile shipped(QStringLiteral(TESSIVAL_SOURCE_DIR "/resources/installed/ver.dll"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The installed version file is copied from the source tree into the program folder;
        // InstalledVersion reads it below.
        programFolder.writeFile(QStringLiteral("ver.dll"), shipped.readAll());
        // The version question is sent with two empty parameters, not the demo account.
        const auto announced = [] { return CallSoap(QStringLiteral("getver4pro"), {QString(), QString()}); };

        QCOMPARE(announced(), QStringLiteral("2.0"));
        QCOMPARE(announced(), QStringLiteral("2.0"));
        // A download of another type gets nothing and leaves the announcement as it was.
        QVERIFY(demo.get(QStringLiteral("/update/download.php?type=other")).isEmpty());   // no download
        QCOMPARE(announced(), QStringLiteral("2.0"));
        QCOMPARE(demo.get(QStringLiteral("/update/download.php?type=pro")), QByteArray("the new client"));
        // After the update has been downloaded, the announced version is the installed one.
        QCOMPARE(announced(), InstalledVersion());
        // A version announced anew is announced until the next download.
        QVERIFY(demo.setVersion(QStringLiteral("3.0")));
        QCOMPARE(announced(), QStringLiteral("3.0"));
    }

private:
    // The demo shared by the tests, and its program folder, both kept alive until the test object
    // is destroyed.
    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
};

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared, each _data function before its test.
QTEST_MAIN(TestDemoMarket)
#include "tst_DemoMarket.moc"
