// The quote loaders and the refresh of the chart window against the real demo service with its
// clock fixed at the end of a trading day: what each request carries, what reaches the cache
// files (read back byte for byte), the minute chart, the quote box, the read-out, the nested
// waits, the company-file page and the click on the rating chart.

#include "ChartTestSession.h"
#include "charts/ChartHost.h"
#include "charts/DataFile.h"
#include "charts/DrawStockUnit.h"
#include "charts/QuoteLoaders.h"
#include "charts/QuoteRows.h"
#include "charts/QuoteTexts.h"
#include "charts/RatingChart.h"
#include "charts/TickChart.h"
#include "desktop/WebFormUnit.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/ShortDate.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QWebEngineView>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Friday 11 December 2026, after the close: the whole day's minutes are there.
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 10));
// Every loader test asks for this one stock. The cache files under Data/kdata are named after it.
const QString Stock = QStringLiteral("SH600000");

// The main window as the chart window sees it: the gauge and the report search, recorded.
class RecordingHost : public IChartHost
{
public:
    // Each loader wait begins and ends the gauge once. The tests compare the two counts to show
    // every wait was closed, including on failure.
    void beginGauge() override { ++begins; }
    void endGauge() override { ++ends; }
    // Records the code passed on by the rating chart's click.
    void searchReportsOfStock(const QString &code) override { searched.append(code); }

    int begins = 0;
    int ends = 0;
    QStringList searched;
};

QList<QStringList> rowsOf(const QString &operation, const QString &cmd, const QString &code, int index)
{
    // The arguments go in the order user name, password, command, code, index. indexSent reads the
    // index back as field 4.
    const QString reply = CallSoap(operation, {UserInfo.UserName, UserInfo.Password, cmd, code, QString::number(index)});
    QStringList rowTexts;
    // The unpacked reply is split into rows on "^", and each row into its fields. This gives
    // expected values straight from the service, without the loaders.
    SplitText(QStringLiteral("^"), UnpackReply(reply), rowTexts);
    QList<QStringList> rows;
    for (const QString &row : std::as_const(rowTexts))
        rows.append(SplitFields(row));
    return rows;
}

// The unpacked text of the demo's own reply.
QString rowsText(const QString &operation, const QString &cmd, int index)
{
    // Always asks for SH600000. The text is used to build the overrides that the demo then returns
    // in place of its own reply.
    return UnpackReply(CallSoap(operation, {UserInfo.UserName, UserInfo.Password, cmd, QStringLiteral("SH600000"),
                                            QString::number(index)}));
}

template<typename T>
T at(const QByteArray &bytes, qsizetype offset)
{
    // memcpy reads a value at any offset, including unaligned ones such as 23 in the minute file.
    // The offset plus the value's size must lie within the bytes.
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

QByteArray tikBytes(const TArrayTikData &ticks)
{
    // The raw bytes of the records in memory, compared byte for byte with the cache file. One
    // record is 155 bytes, as the minute offset test checks.
    return QByteArray(reinterpret_cast<const char *>(ticks.constData()), ticks.size() * qsizetype(sizeof(TTikData)));
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // Ages a cache file, so the loaders' rules on when the file was written can be driven from the
    // test.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

QString packed(const QString &text)
{
    // Packs text the way the service packs its replies. Characters outside Latin-1 do not survive
    // toLatin1.
    return QString::fromLatin1(ZipString(text.toLatin1(), true));
}

QByteArray dayBytes(const QList<TDayData> &days)
{
    return QByteArray(reinterpret_cast<const char *>(days.constData()), days.size() * qsizetype(sizeof(TDayData)));
}

double timeOf(const QString &text)
{
    // Converts a "yyyy-MM-dd HH:mm:ss" time from the service into the day number stored in the
    // minute records.
    return DayNumber::fromDateTime(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

// init empties the cache folder, resets the recorded host and removes the demo's delay before each
// test. initTestCase builds the reference day file and minute records that every test compares
// against.
class TestQuoteLoaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dayLoads_data();
    void dayLoads();
    void dayFileAgainstRecordOffsets();
    void dayLoadFailures();
    void dayReplyContradictingTheCache_data();
    void dayReplyContradictingTheCache();
    void farFutureRowsAreRefused();
    void alwaysContradictingServiceReloadsOncePerOpening();
    void missingCacheFolder();
    void minuteLoads_data();
    void minuteLoads();
    void minuteFileAgainstRecordOffsets();
    void nothingNewSinceLastMinuteLoad();
    void minutesOfAnEarlierDayAreDropped();
    void minuteReplyContradictingTheRecordsHeld();
    void afternoonShiftAndEndPoint();
    void flatLineWithoutRecords();
    void previousCloseZeroKeepsTheRange();
    void refreshRequests_data();
    void refreshRequests();
    void minutePageSwitchRefreshesTwice();
    void failedQuoteStillLoadsTheDay();
    void quoteBoxFromTheService();
    void stockSwitchDuringAWaitDropsTheReply();
    void refreshAskedDuringAWaitRunsOnceAfter();
    void readoutOverARecord();
    void timeAxisLabels();
    void companyFileAddress();
    void ratingChartClickSearchesTheStock();
    void screenshot();

private:
    QString cache(const QString &code, const QString &extension) const
    {
        // The path of a cache file under the temporary program folder.
        return m_session.folder->file(QStringLiteral("Data/kdata/") + code + u'.' + extension);
    }
    void removeCaches() const
    {
        QDir dir(m_session.folder->file(QStringLiteral("Data/kdata")));
        for (const QString &name : dir.entryList(QDir::Files))
            dir.remove(name);
    }
    // The demo's count of requests for an operation. Tests take differences between two readings.
    int calls(const QString &operation) const { return m_session.demo->callCount(operation); }
    // The index sent with the last request of an operation.
    QString indexSent(const QString &operation) const { return m_session.demo->lastRequest(operation).value(4); }
    // The page is chosen before showing and loading: page 0 is the day chart and page 1 the minute
    // chart. Which loads a refresh makes depends on it.
    std::unique_ptr<TDrawStockForm> shownForm(int page = 0) const
    {
        auto form = std::make_unique<TDrawStockForm>();
        form->resize(1000, 700);
        form->QuotaPage->setCurrentIndex(page);
        form->show();
        form->LoadStock(Stock);
        return form;
    }

    ChartTestSession m_session;
    RecordingHost m_host;
    QByteArray m_allDays;      // the day file of the stock after a first load
    TArrayTikData m_allTicks;  // the whole day's minute records of the stock
};

void TestQuoteLoaders::initTestCase()
{
    // Starts the demo with its clock fixed at Now and installs the recording host.
    QVERIFY(m_session.start(Now, &m_host));

    // The reference: a first load of each kind into an empty cache.
    TDrawStockForm form;
    form.LoadStock(Stock);
    QVERIFY(LoadKData(form, Stock, QStringLiteral("day")));
    m_allDays = m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day"));
    // Day records are 72 bytes each. The history must hold more than 500 of them for the "500
    // held" row.
    QVERIFY(m_allDays.size() > 500 * 72);
    QVERIFY(LoadTickData(form, Stock));
    m_allTicks = form.State().FTicks;
    QCOMPARE(m_allTicks.size(), 241);   // a minute record a minute of both sessions
}

void TestQuoteLoaders::init()
{
    removeCaches();
    // Clears the counts and codes recorded by the previous test.
    m_host = RecordingHost();
    m_session.demo->setDelay(0);
}

void TestQuoteLoaders::cleanupTestCase()
{
    // The host is removed before m_host is destroyed with the test object, and the clock goes back
    // to real time.
    setChartHost(nullptr);
    Clock::reset();
}

// held is the number of records written to the cache before the load, and index is the index
// expected in the request. For 500 held the request asks from 499: the last record held is asked
// for again, and the reply's first row replaces it. A negative held writes the whole history plus
// that many records copied from its end.
void TestQuoteLoaders::dayLoads_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("wholeHistory");
    QTest::newRow("first load") << 0 << "0" << true;
    QTest::newRow("500 held, the last one stale") << 500 << "499" << true;
    QTest::newRow("1,500 held, the last one stale") << 1500 << "1499" << true;
    // The index sent is past the service's last record: the reply holds no row for it, and the
    // history is asked for once more from the first and replaces the file.
    QTest::newRow("more held than the service has") << -5 << "0" << true;
}

void TestQuoteLoaders::dayLoads()
{
    QFETCH(int, held);
    QFETCH(QString, index);
    QFETCH(bool, wholeHistory);
    QByteArray before;
    // The copied records end in a last record marked with a close of -1 and a volume of 12345. A
    // final file equal to the reference shows that the reply's first row replaced it.
    if (held > 0) {
        QList<TDayData> days(held);
        std::memcpy(days.data(), m_allDays.constData(), held * sizeof(TDayData));
        days.last().Close = -1;   // replaced by the reply's first row
        days.last().Volume = 12345;
        before = QByteArray(reinterpret_cast<const char *>(days.constData()), held * qsizetype(sizeof(TDayData)));
    } else if (held < 0) {
        // For -5, the last five records of the history are appended again, which gives five more
        // records than the service has.
        before = m_allDays + m_allDays.right(-held * 72);
    }
    if (held != 0) {
        m_session.folder->writeFile(QStringLiteral("Data/kdata/SH600000.day"), before);
        // Dated three days back, so the cache was written before today.
        QVERIFY(setModified(cache(Stock, QStringLiteral("day")), Now.addDays(-3)));
    }
    const auto form = shownForm();
    // Set to a different period, so the check below proves the load sets it back to "day".
    form->State().FPeriod = QStringLiteral("other");

    QVERIFY(LoadKData(*form, Stock, QStringLiteral("day")));
    QCOMPARE(indexSent(QStringLiteral("getkquotazip")), index);
    QCOMPARE(form->State().FPeriod, QStringLiteral("day"));
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day")), wholeHistory ? m_allDays : before);
    // Rewritten also when no row came.
    QVERIFY(QFileInfo(cache(Stock, QStringLiteral("day"))).lastModified() > Now.addDays(-1));
    // The case with more records held than the service has makes a second request, and so a second
    // wait.
    QCOMPARE(m_host.begins, held < 0 ? 2 : 1);
    QCOMPARE(m_host.ends, m_host.begins);
}

void TestQuoteLoaders::dayFileAgainstRecordOffsets()
{
    // Every field of a day row, written for the test, at its place in the day file. The
    // volume and turnover lie beyond 2^24, where a single-precision reading loses digits.
    const QString reply = QStringLiteral(
        "SH600000|2026-12-10|10.11|10.52|9.93|10.24|100694997|12345605012|-3.5|1.25|-2.5|7|0.125|-8|9.75|100|0|-0.5^"
        "SH600000|2026-12-11|10.3|10.9|10.01|10.8|25000|15000|2.5|3|4|5|6|7|8|9|10|11");
    // TakeDayReply takes the packed reply straight into the file, with no tail held before it.
    QCOMPARE(TakeDayReply(Stock, QStringLiteral("day"), DayFileTail{}, packed(reply)), ReplyTaken::Taken);
    const QByteArray file = m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day"));
    // Two rows of 72 bytes each. The layout is the date as a double at 0, floats for open, high,
    // low and close at 8 to 20, volume and turnover at 24 and 28, and ten floats from 32 to 68.
    QCOMPARE(file.size(), 2 * 72);
    // The Singles compared as doubles: a float comparison would let a neighbouring whole number pass.
    QCOMPARE(at<double>(file, 0), 46366.0);   // 2026-12-10: days since 1899-12-30
    QCOMPARE(double(at<float>(file, 8)), double(10.11f));
    QCOMPARE(double(at<float>(file, 12)), double(10.52f));
    QCOMPARE(double(at<float>(file, 16)), double(9.93f));
    QCOMPARE(double(at<float>(file, 20)), double(10.24f));
    // The volume is stored in units of 10000 and rounded to the nearest whole number: 100694997
    // gives 10069.4997, so 10069.
    QCOMPARE(double(at<float>(file, 24)), double(10069.0f));
    // 12345605012 over 10000 is 1234560.5012, which rounds up to 1234561.
    QCOMPARE(double(at<float>(file, 28)), double(1234561.0f));
    // Only the first of the ten fields is rounded to a whole number, with halves going to the even
    // neighbour: -3.5 becomes -4. The other nine are kept as received.
    const float sb[10] = {-4, 1.25f, -2.5f, 7, 0.125f, -8, 9.75f, 100, 0, -0.5f};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(double(at<float>(file, 32 + 4 * i)), double(sb[i]));

    const qsizetype second = 72;
    QCOMPARE(at<double>(file, second), 46367.0);
    QCOMPARE(double(at<float>(file, second + 8)), double(10.3f));
    QCOMPARE(double(at<float>(file, second + 12)), double(10.9f));
    QCOMPARE(double(at<float>(file, second + 16)), double(10.01f));
    QCOMPARE(double(at<float>(file, second + 20)), double(10.8f));
    QCOMPARE(double(at<float>(file, second + 24)), double(2.0f));   // 2.5 to the even neighbour
    QCOMPARE(double(at<float>(file, second + 28)), double(2.0f));   // 1.5 to the even neighbour
    for (int i = 0; i < 10; ++i)
        QCOMPARE(double(at<float>(file, second + 32 + 4 * i)), double(float(i + 2)));   // 2.5 rounds to 2, the rest as received
}

void TestQuoteLoaders::dayLoadFailures()
{
    // Ten reference records, written under both the known code and the unknown one.
    const QByteArray held = m_allDays.left(72 * 10);
    const auto form = shownForm();
    for (const QString &code : {Stock, QStringLiteral("SH699999")})
        m_session.folder->writeFile(QStringLiteral("Data/kdata/") + code + QStringLiteral(".day"), held);

    // A code the service does not know: an empty reply.
    QVERIFY(!LoadKData(*form, QStringLiteral("SH699999"), QStringLiteral("day")));
    // An empty reply leaves the held file as it was and still closes its wait.
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH699999.day")), held);
    QCOMPARE(m_host.begins, 1);
    QCOMPARE(m_host.ends, 1);

    // Refused credentials: a reply that does not unpack reaches the caller, the file untouched.
    UserInfo.Password = QStringLiteral("wrong");
    // The failed unpack reaches the caller as an Error.
    QVERIFY_THROWS_EXCEPTION(Error, LoadKData(*form, Stock, QStringLiteral("day")));
    UserInfo.Password = QStringLiteral("stock888");
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day")), held);
    // The gauge was ended even though the load threw.
    QCOMPARE(m_host.ends, 2);
}

void TestQuoteLoaders::dayReplyContradictingTheCache_data()
{
    QTest::addColumn<QByteArray>("held");
    const qsizetype count = m_allDays.size() / 72;
    // Record 100 removed.
    QTest::newRow("a record too few") << QByteArray(m_allDays).remove(100 * 72, 72);
    // Records 0 to 99 followed by records 99 to the end, so record 99 appears twice.
    QTest::newRow("a record too many") << m_allDays.left(100 * 72) + m_allDays.mid(99 * 72);
    // The last record replaced by a copy of the one before it.
    QTest::newRow("a revised last record") << m_allDays.left((count - 1) * 72) + m_allDays.mid((count - 2) * 72, 72);
    // An older client took in a last row dated 2099: every later reply contradicted it.
    QByteArray far = m_allDays;
    const double y2099 = DayNumber::fromDate(QDate(2099, 1, 5));
    // Overwrites the date field, at offset 0 of the last record, with the day number of 5 January
    // 2099.
    std::memcpy(far.data() + (count - 1) * 72, &y2099, sizeof y2099);
    QTest::newRow("a last record dated 2099") << far;
    // Another stock's history under this stock's name.
    const QList<QStringList> other = rowsOf(QStringLiteral("getkquotazip"), QStringLiteral("HQFQ"), QStringLiteral("SZ000001"), 0);
    // Up to 300 records carrying only the other stock's dates; every other field is zero.
    QList<TDayData> otherDays(std::min<qsizetype>(other.size(), 300));
    for (qsizetype i = 0; i < otherDays.size(); ++i)
        otherDays[i].Date = DayNumber::fromDateTime(QDateTime(QDate::fromString(other.at(i).at(1), Qt::ISODate), QTime()));
    QTest::newRow("another stock's history") << dayBytes(otherDays);
}

void TestQuoteLoaders::dayReplyContradictingTheCache()
{
    // The records held are not the service's: the reply cannot be placed, so the history is
    // asked for once more from the first record and replaces the file.
    QFETCH(QByteArray, held);
    m_session.folder->writeFile(QStringLiteral("Data/kdata/SH600000.day"), held);
    const auto form = shownForm();
    const int before = calls(QStringLiteral("getkquotazip"));
    QVERIFY(LoadKData(*form, Stock, QStringLiteral("day")));
    // One request asks from the records held. Once it is contradicted, a second request asks from
    // 0.
    QCOMPARE(calls(QStringLiteral("getkquotazip")) - before, 2);
    QCOMPARE(indexSent(QStringLiteral("getkquotazip")), QStringLiteral("0"));
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day")), m_allDays);
    QCOMPARE(m_host.ends, 2);
    // The chart shows the service's history.
    form->LoadStock(Stock);
    QCOMPARE(form->State().Count(), int(m_allDays.size() / 72));
}

void TestQuoteLoaders::farFutureRowsAreRefused()
{
    // Today is 2026-12-11: a row may be dated up to tomorrow, for the service's time zone.
    const QString history = rowsText(QStringLiteral("getkquotazip"), QStringLiteral("HQFQ"), 0);
    const auto form = shownForm(0);
    // Each date is tried as a last row after the real history. A single such row refuses the whole
    // reply, and no cache file is written.
    for (const QString &last : {QStringLiteral("9999-12-31"), QStringLiteral("2099-01-05"), QStringLiteral("2026-12-13")}) {
        m_session.demo->setOverride(QStringLiteral("getkquotazip"), packed(history + QStringLiteral("^SH600000|") + last
                                                                          + QStringLiteral("|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1")));
        QVERIFY2(!LoadKData(*form, Stock, QStringLiteral("day")), qPrintable(last));
        QVERIFY(!QFile::exists(cache(Stock, QStringLiteral("day"))));
    }
    // A row dated 2026-12-12, the day after Now, is accepted. The file then holds the whole
    // history and one more record.
    m_session.demo->setOverride(QStringLiteral("getkquotazip"), packed(history + QStringLiteral("^SH600000|2026-12-12|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1")));
    QVERIFY(LoadKData(*form, Stock, QStringLiteral("day")));
    QCOMPARE(QFileInfo(cache(Stock, QStringLiteral("day"))).size(), m_allDays.size() + 72);
    m_session.demo->setOverride(QStringLiteral("getkquotazip"), {});

    // A minute of 2099 after the day's minutes.
    const QString minutes = rowsText(QStringLiteral("getquotazipbyindex"), QStringLiteral("HQMB"), 0);
    // The day's last minute row again, with its date moved to 2099, appended after the real
    // minutes.
    const QString far = minutes.mid(minutes.lastIndexOf(u'^') + 1).replace(QStringLiteral("2026-12-11"), QStringLiteral("2099-12-11"));
    m_session.demo->setOverride(QStringLiteral("getquotazipbyindex"), packed(minutes + u'^' + far));
    const auto minutePage = shownForm(1);
    // The whole minute reply is refused: no records in memory and no file.
    QVERIFY(!LoadTickData(*minutePage, Stock));
    m_session.demo->setOverride(QStringLiteral("getquotazipbyindex"), {});
    QVERIFY(minutePage->State().FTicks.isEmpty());
    QVERIFY(!QFile::exists(cache(Stock, QStringLiteral("tik"))));
}

void TestQuoteLoaders::alwaysContradictingServiceReloadsOncePerOpening()
{
    // Whatever index is asked for, the service answers the same two days: from the first they
    // are taken in, but every later request contradicts the records held.
    m_session.folder->writeFile(QStringLiteral("Data/kdata/SH600000.day"), m_allDays);
    const QString twoDays = QStringLiteral("SH600000|2026-12-10|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1^"
                                           "SH600000|2026-12-11|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1");
    // From here the demo returns the same two days for every index asked for.
    QVERIFY(m_session.demo->setOverride(QStringLiteral("getkquotazip"), packed(twoDays)));
    const auto form = shownForm();
    const auto requests = [&] {
        const int before = calls(QStringLiteral("getkquotazip"));
        LoadKData(*form, Stock, QStringLiteral("day"));
        return calls(QStringLiteral("getkquotazip")) - before;
    };
    QCOMPARE(requests(), 2);   // contradicted, then reloaded from the first
    // The reload from the first record replaced the whole file with the two days.
    QCOMPARE(QFileInfo(cache(Stock, QStringLiteral("day"))).size(), 2 * 72);
    const QByteArray reloaded = m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day"));
    QCOMPARE(requests(), 1);   // contradicted again: no second reload for this opening
    QCOMPARE(requests(), 1);
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.day")), reloaded);

    // Another stock, then this one again: a new opening may reload once more.
    form->LoadStock(QStringLiteral("SZ000001"));
    form->LoadStock(Stock);
    QCOMPARE(requests(), 2);
    QCOMPARE(requests(), 1);
    // The same stock opened again, with no other between: it recovers again as well.
    form->LoadStock(Stock);
    QCOMPARE(requests(), 2);
    QCOMPARE(requests(), 1);
    // A refresh reads the day file again but opens nothing: one request, no reload.
    const int beforeRefresh = calls(QStringLiteral("getkquotazip"));
    form->RefreshTimerTimer();
    form->RefreshTimerTimer();
    QCOMPARE(calls(QStringLiteral("getkquotazip")) - beforeRefresh, 2);
    m_session.demo->setOverride(QStringLiteral("getkquotazip"), {});

    // The minutes the same: held minutes the service contradicts are reloaded once.
    const QString minutes = rowsText(QStringLiteral("getquotazipbyindex"), QStringLiteral("HQMB"), 0);
    // Every minute request now returns the whole day, whatever index is sent.
    QVERIFY(m_session.demo->setOverride(QStringLiteral("getquotazipbyindex"), packed(minutes)));
    const auto minutePage = shownForm(1);
    const auto minuteRequests = [&] {
        const int before = calls(QStringLiteral("getquotazipbyindex"));
        LoadTickData(*minutePage, Stock);
        return calls(QStringLiteral("getquotazipbyindex")) - before;
    };
    QCOMPARE(minuteRequests(), 1);   // the first load
    QCOMPARE(tikBytes(minutePage->State().FTicks), tikBytes(m_allTicks));
    QCOMPARE(minuteRequests(), 2);   // the whole day again after the last minute held
    QCOMPARE(minuteRequests(), 1);
    QCOMPARE(minuteRequests(), 1);
    minutePage->LoadStock(Stock);    // opened again: the minutes held may be reloaded once more
    QCOMPARE(minuteRequests(), 2);
    QCOMPARE(minuteRequests(), 1);
    m_session.demo->setOverride(QStringLiteral("getquotazipbyindex"), {});
    QCOMPARE(tikBytes(minutePage->State().FTicks), tikBytes(m_allTicks));
}

void TestQuoteLoaders::missingCacheFolder()
{
    const QString folder = m_session.folder->file(QStringLiteral("Data/kdata"));
    // With the folder moved away, no cache file can be read or written.
    QVERIFY(QDir().rename(folder, folder + QStringLiteral("-away")));
    const auto form = shownForm(1);
    const bool day = LoadKData(*form, Stock, QStringLiteral("day"));
    const bool minutes = LoadTickData(*form, Stock);
    // The folder is moved back before the checks, so a failing check cannot leave it renamed for
    // the later tests.
    QVERIFY(QDir().rename(folder + QStringLiteral("-away"), folder));
    QVERIFY(!day);   // the day chart reads the file alone: nothing was loaded
    QVERIFY(minutes);
    // The minute records reached memory even though the file could not be written.
    QCOMPARE(form->State().FTicks.size(), m_allTicks.size());
    QVERIFY(!QDir(m_session.folder->file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).contains(QStringLiteral("kdata-away")));
    // Nothing was written to the folder while it was away.
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    // The next load of the same stock goes on from the records held.
    QVERIFY(!LoadTickData(*form, Stock));
    // The records in memory set the index: the request asks from 241, the count already held.
    QCOMPARE(indexSent(QStringLiteral("getquotazipbyindex")), QString::number(m_allTicks.size()));
}

// cached is the number of whole records written and tailBytes the length of a cut record after
// them. fileAgeDays dates the file, and firstRecordYesterday moves its first record back a day.
// Today's file of 100 records gives index 100, even with 100 bytes of a 155-byte record after
// them. A file written yesterday, or one whose first record is yesterday's, gives index 0.
void TestQuoteLoaders::minuteLoads_data()
{
    QTest::addColumn<int>("cached");
    QTest::addColumn<int>("fileAgeDays");
    QTest::addColumn<bool>("firstRecordYesterday");
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("tailBytes");
    QTest::newRow("no cache") << 0 << 0 << false << "0" << 0;
    QTest::newRow("today's cache of 100 records") << 100 << 0 << false << "100" << 0;
    QTest::newRow("today's cache of 100 records and a cut one") << 100 << 0 << false << "100" << 100;
    QTest::newRow("cache written yesterday") << 100 << 1 << false << "0" << 0;
    QTest::newRow("today's file whose first record is yesterday's") << 100 << 0 << true << "0" << 0;
}

void TestQuoteLoaders::minuteLoads()
{
    QFETCH(int, cached);
    QFETCH(int, fileAgeDays);
    QFETCH(bool, firstRecordYesterday);
    QFETCH(QString, index);
    QFETCH(int, tailBytes);
    if (cached > 0) {
        TArrayTikData ticks = m_allTicks.mid(0, cached);
        if (firstRecordYesterday)
            ticks.first().Time -= 1;
        // A cut last record counts for nothing.
        m_session.folder->writeFile(QStringLiteral("Data/kdata/SH600000.tik"),
                            tikBytes(ticks) + tikBytes(m_allTicks.mid(cached, 1)).left(tailBytes));
        // One hour before Now, minus the given days. An age of 0 still falls on today, at 14:10.
        QVERIFY(setModified(cache(Stock, QStringLiteral("tik")), Now.addDays(-fileAgeDays).addSecs(-3600)));
    }
    const auto form = shownForm(1);
    QVERIFY(LoadTickData(*form, Stock));
    QCOMPARE(indexSent(QStringLiteral("getquotazipbyindex")), index);
    // Whatever the start, both memory and file end up as the whole day. The cut record is
    // replaced.
    QCOMPARE(tikBytes(form->State().FTicks), tikBytes(m_allTicks));
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.tik")), tikBytes(m_allTicks));
    QCOMPARE(form->TickChart->PriceSer->dataCount(), m_allTicks.size());
    QCOMPARE(m_host.begins, 1);
    QCOMPARE(m_host.ends, 1);
}

void TestQuoteLoaders::minuteFileAgainstRecordOffsets()
{
    const auto form = shownForm(1);
    QVERIFY(LoadTickData(*form, Stock));
    const QByteArray file = m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.tik"));
    const QList<QStringList> rows = rowsOf(QStringLiteral("getquotazipbyindex"), QStringLiteral("HQMB"), Stock, 0);
    // 155 bytes a record: 23 bytes of zeros, the time as a double at 23, and 31 floats from 31.
    QCOMPARE(file.size(), rows.size() * 155);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const qsizetype base = r * 155;
        QCOMPARE(file.mid(base, 23), QByteArray(23, '\0'));
        QCOMPARE(at<double>(file, base + 23), timeOf(row.at(1)));
        const auto value = [&](int k) { return at<float>(file, base + 31 + 4 * k); };
        // Floats 5 to 8 hold fields 2 to 5 of the row. Field 6 is not checked here.
        QCOMPARE(value(5), row.at(2).toFloat());
        QCOMPARE(value(6), row.at(3).toFloat());
        QCOMPARE(value(7), row.at(4).toFloat());
        QCOMPARE(value(8), row.at(5).toFloat());
        for (int k = 0; k < 6; ++k) {
            // Floats 13 to 18 hold fields 7 to 12, and floats 21 to 26 hold fields 13 to 18.
            QCOMPARE(value(13 + k), row.at(7 + k).toFloat());
            QCOMPARE(value(21 + k), row.at(13 + k).toFloat());
        }
        // The remaining fifteen floats are zero. With the other sixteen they make all 31.
        for (int k : {0, 1, 2, 3, 4, 9, 10, 11, 12, 19, 20, 27, 28, 29, 30})
            QCOMPARE(value(k), 0.0f);
    }
}

void TestQuoteLoaders::nothingNewSinceLastMinuteLoad()
{
    const auto form = shownForm(1);
    QVERIFY(LoadTickData(*form, Stock));
    const QDateTime written = QFileInfo(cache(Stock, QStringLiteral("tik"))).lastModified();
    // The file is moved back one minute, so any rewrite would show as a new modification time.
    QVERIFY(setModified(cache(Stock, QStringLiteral("tik")), written.addSecs(-60)));
    // The request asks from the 241 records held, and nothing new comes back. The load reports
    // false, and the file is not rewritten.
    QVERIFY(!LoadTickData(*form, Stock));
    QCOMPARE(indexSent(QStringLiteral("getquotazipbyindex")), QString::number(m_allTicks.size()));
    QCOMPARE(form->State().FTicks.size(), m_allTicks.size());
    QCOMPARE(QFileInfo(cache(Stock, QStringLiteral("tik"))).lastModified(), written.addSecs(-60));
    QCOMPARE(m_host.ends, 2);
}

void TestQuoteLoaders::minutesOfAnEarlierDayAreDropped()
{
    // A window open since Thursday's session, refreshed after midnight: Thursday's minutes
    // are not today's, and today's are asked for from the first.
    const QDateTime thursday = Now.addDays(-1);
    // A second demo service with its clock on Thursday. The client is pointed at it through the
    // servicehost setting, and the client's clock moves to Thursday as well.
    DemoService earlier({QStringLiteral("--now"), thursday.toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
    QVERIFY(earlier.isRunning());
    m_session.folder->setSetting(QStringLiteral("servicehost"), earlier.baseUrl());
    Clock::setFixed(thursday);
    const auto form = shownForm(1);
    const bool loadedThursday = LoadTickData(*form, Stock);
    const int thursdayRecords = int(form->State().FTicks.size());
    // Service and clock are set back to Friday before any check, so a failure cannot leave them on
    // Thursday.
    m_session.folder->setSetting(QStringLiteral("servicehost"), m_session.demo->baseUrl());
    Clock::setFixed(Now);
    QVERIFY(loadedThursday);
    QCOMPARE(thursdayRecords, 241);
    QCOMPARE(DayNumber::toDate(form->State().FTicks.first().Time), thursday.date());

    // On Friday the Thursday minutes held are dropped, and the request asks from 0.
    QVERIFY(LoadTickData(*form, Stock));
    QCOMPARE(indexSent(QStringLiteral("getquotazipbyindex")), QStringLiteral("0"));
    QCOMPARE(tikBytes(form->State().FTicks), tikBytes(m_allTicks));
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.tik")), tikBytes(m_allTicks));
    QCOMPARE(form->TickChart->PriceSer->dataCount(), m_allTicks.size());
}

void TestQuoteLoaders::minuteReplyContradictingTheRecordsHeld()
{
    // The window holds the afternoon's last 100 minutes; the service's records after the
    // 100th are timed before them. The day's minutes are asked for once more from the first
    // and replace those held.
    const auto form = shownForm(1);
    const TArrayTikData held = m_allTicks.mid(m_allTicks.size() - 100);
    // The window's records, the file and the chart are all set to the last 100 minutes, as if a
    // load had left them.
    form->State().FTicks = held;
    m_session.folder->writeFile(QStringLiteral("Data/kdata/SH600000.tik"), tikBytes(held));
    form->TickChart->DrawTicks(held, form->FQuote);
    const int before = calls(QStringLiteral("getquotazipbyindex"));
    QVERIFY(LoadTickData(*form, Stock));
    QCOMPARE(calls(QStringLiteral("getquotazipbyindex")) - before, 2);
    QCOMPARE(indexSent(QStringLiteral("getquotazipbyindex")), QStringLiteral("0"));
    QCOMPARE(tikBytes(form->State().FTicks), tikBytes(m_allTicks));
    QCOMPARE(m_session.folder->readFile(QStringLiteral("Data/kdata/SH600000.tik")), tikBytes(m_allTicks));
    QCOMPARE(form->TickChart->PriceSer->dataCount(), m_allTicks.size());
    // Two waits: the request from the records held and the reload from 0.
    QCOMPARE(m_host.begins, 2);
    QCOMPARE(m_host.ends, 2);
}

void TestQuoteLoaders::afternoonShiftAndEndPoint()
{
    const auto form = shownForm(1);
    QVERIFY(LoadTickData(*form, Stock));
    const TArrayTikData &ticks = form->State().FTicks;
    // Finds the chart key of the record at a given time, or -1 when no record has that time.
    const auto keyOf = [&](const QString &time) {
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            if (std::abs(ticks.at(i).Time - timeOf(QStringLiteral("2026-12-11 ") + time)) < 1e-7)
                return (form->TickChart->PriceSer->data()->constBegin() + i)->key;
        }
        return -1.0;
    };
    QCOMPARE(DayNumber::toDateTime(keyOf(QStringLiteral("11:29:00"))).time(), QTime(11, 29));
    // The afternoon is drawn 90 minutes earlier, closing the midday gap: 13:05 is plotted at
    // 11:35.
    QCOMPARE(DayNumber::toDateTime(keyOf(QStringLiteral("13:05:00"))).time(), QTime(11, 35));
    QCOMPARE(form->TickChart->VolEnd->dataCount(), 1);
    const QCPGraphData end = *form->TickChart->VolEnd->data()->constBegin();
    // The volume end point lies one minute after the shifted close: 15:00 minus 90 minutes is
    // 13:30, and the point is at 13:31. The x axis ends there too.
    QCOMPARE(DayNumber::toDateTime(end.key), QDateTime(Now.date(), QTime(13, 31)));
    // The end point's value is the number of records, 241.
    QCOMPARE(end.value, double(ticks.size()));
    QCOMPARE(DayNumber::toDateTime(form->TickChart->xAxis->range().upper), QDateTime(Now.date(), QTime(13, 31)));
}

void TestQuoteLoaders::flatLineWithoutRecords()
{
    TDrawStockForm form;
    TQuoteSnapshot quote;
    quote.Price = 10.2f;
    // Drawing with no records gives a flat price line over the whole shifted day, from 9:30 to
    // 13:30.
    form.TickChart->DrawTicks({}, quote);
    const auto data = form.TickChart->PriceSer->data();
    QCOMPARE(data->size(), 2);
    QCOMPARE(DayNumber::toDateTime(data->constBegin()->key), QDateTime(Now.date(), QTime(9, 30)));
    QCOMPARE(DayNumber::toDateTime((data->constBegin() + 1)->key), QDateTime(Now.date(), QTime(13, 30)));
    QCOMPARE(data->constBegin()->value, double(10.2f));
    QCOMPARE(form.TickChart->VolEnd->dataCount(), 0);
    QCOMPARE(form.TickChart->VolSer->dataCount(), 0);
}

void TestQuoteLoaders::previousCloseZeroKeepsTheRange()
{
    const auto form = shownForm(1);
    QVERIFY(LoadTickData(*form, Stock));
    // Before any quote the previous close is zero. The price range then stays at its fixed 7.5 to
    // 200, and no midline is drawn.
    QCOMPARE(form->TickChart->PriceRange(), QCPRange(7.5, 200));
    QCOMPARE(form->TickChart->midline->dataCount(), 0);

    QVERIFY(LoadQuote(*form, Stock));
    QVERIFY(form->FQuote.PrevClose > 0);
    form->State().FTicks.clear();
    // With the records cleared, the load asks for the whole day again and redraws the chart now
    // that the previous close is known.
    QVERIFY(LoadTickData(*form, Stock));
    // The range is 11 percent either side of the previous close: a close of 10 gives 8.9 to 11.1.
    // The midline gets one point per record.
    QCOMPARE(form->TickChart->PriceRange(), QCPRange(0.89 * form->FQuote.PrevClose, 1.11 * form->FQuote.PrevClose));
    QCOMPARE(form->TickChart->midline->dataCount(), m_allTicks.size());
}

void TestQuoteLoaders::refreshRequests_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("quotes");
    QTest::addColumn<int>("dayLoads");
    QTest::addColumn<int>("minuteLoads");
    // A hidden window asks for nothing. The day page asks for a quote and the day history, and the
    // minute page for a quote and the minutes.
    QTest::newRow("hidden") << false << 0 << 0 << 0 << 0;
    QTest::newRow("day page") << true << 0 << 1 << 1 << 0;
    QTest::newRow("minute page") << true << 1 << 1 << 0 << 1;
}

void TestQuoteLoaders::refreshRequests()
{
    QFETCH(bool, visible);
    QFETCH(int, page);
    QFETCH(int, quotes);
    QFETCH(int, dayLoads);
    QFETCH(int, minuteLoads);
    const auto form = shownForm(page);
    form->setVisible(visible);
    const int quotesBefore = calls(QStringLiteral("getquotazip"));
    const int daysBefore = calls(QStringLiteral("getkquotazip"));
    const int minutesBefore = calls(QStringLiteral("getquotazipbyindex"));
    // The timer is started first, so the check below shows that this refresh leaves it stopped.
    form->RefreshTimer->start();
    form->RefreshTimerTimer();
    QVERIFY(!form->RefreshTimer->isActive());
    QCOMPARE(calls(QStringLiteral("getquotazip")) - quotesBefore, quotes);
    QCOMPARE(calls(QStringLiteral("getkquotazip")) - daysBefore, dayLoads);
    QCOMPARE(calls(QStringLiteral("getquotazipbyindex")) - minutesBefore, minuteLoads);
    // The day page shows the records just loaded.
    if (dayLoads)
        QCOMPARE(form->State().Count(), int(m_allDays.size() / 72));
    if (minuteLoads)
        QCOMPARE(form->State().FTicks.size(), m_allTicks.size());
}

void TestQuoteLoaders::minutePageSwitchRefreshesTwice()
{
    const auto form = shownForm(0);
    const int quotesBefore = calls(QStringLiteral("getquotazip"));
    const int minutesBefore = calls(QStringLiteral("getquotazipbyindex"));
    const int daysBefore = calls(QStringLiteral("getkquotazip"));
    QVERIFY(form->TkShow->isVisible());
    // The switch to the minute page makes two refreshes, each asking for a quote and the minutes
    // but not the day history.
    QTest::mouseClick(form->TkShow, Qt::LeftButton);
    QCOMPARE(form->QuotaPage->currentIndex(), 1);
    QCOMPARE(calls(QStringLiteral("getquotazip")) - quotesBefore, 2);
    QCOMPARE(calls(QStringLiteral("getquotazipbyindex")) - minutesBefore, 2);
    QCOMPARE(calls(QStringLiteral("getkquotazip")) - daysBefore, 0);
    // And back: one refresh of the day page.
    QTest::mouseClick(form->KShow, Qt::LeftButton);
    QCOMPARE(form->QuotaPage->currentIndex(), 0);
    QCOMPARE(calls(QStringLiteral("getquotazip")) - quotesBefore, 3);
    QCOMPARE(calls(QStringLiteral("getkquotazip")) - daysBefore, 1);
}

void TestQuoteLoaders::failedQuoteStillLoadsTheDay()
{
    const auto form = shownForm(0);
    form->LoadStock(QStringLiteral("SH699999"));   // unknown to the service
    // A preset caption, so the check shows the failed quote left the box as it was.
    form->xjCaption->setText(QStringLiteral("0.0"));
    const int daysBefore = calls(QStringLiteral("getkquotazip"));
    form->RefreshTimerTimer();
    // The day load still runs after the quote fails, and asks from 0.
    QCOMPARE(calls(QStringLiteral("getkquotazip")) - daysBefore, 1);
    QCOMPARE(indexSent(QStringLiteral("getkquotazip")), QStringLiteral("0"));
    QCOMPARE(form->xjCaption->text(), QStringLiteral("0.0"));
}

void TestQuoteLoaders::quoteBoxFromTheService()
{
    const auto form = shownForm(0);
    form->RefreshTimerTimer();
    // The test asks the service for the snapshot itself. The fields read below are price at 9,
    // previous close at 5, then 6, 7, 8, 17 and 27 for the other captions.
    const QStringList snapshot = SplitFields(UnpackReply(
        CallSoap(QStringLiteral("getquotazip"), {UserInfo.UserName, UserInfo.Password, QStringLiteral("HQ0"), Stock})));
    QCOMPARE(snapshot.size(), 37);
    const float price = snapshot.at(9).toFloat();
    const float prevClose = snapshot.at(5).toFloat();
    QCOMPARE(form->xjCaption->text(), QuoteTexts::TwoDecimals(price));
    QCOMPARE(form->jkCaption->text(), QuoteTexts::TwoDecimals(snapshot.at(6).toFloat()));
    QCOMPARE(form->zgCaption->text(), QuoteTexts::TwoDecimals(snapshot.at(7).toFloat()));
    QCOMPARE(form->zuidCaption->text(), QuoteTexts::TwoDecimals(snapshot.at(8).toFloat()));
    QCOMPARE(form->zdCaption->text(), QuoteTexts::TwoDecimals(double(price) - prevClose));
    QCOMPARE(form->m1Caption->text(), QuoteTexts::TwoDecimals(snapshot.at(17).toFloat()));
    QCOMPARE(form->mai1Caption->text(), QuoteTexts::TwoDecimals(snapshot.at(27).toFloat()));
    QVERIFY(form->zfCaption->text().endsWith(u'%'));
    // The labels take clRed when the price is at or above the previous close, and the other colour
    // otherwise.
    const QColor expected = ColorFromTColor(price - prevClose >= 0 ? clRed : 0x00008000);
    for (QLabel *label : {form->xjCaption, form->zlCaption, form->mai1Caption})
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
}

void TestQuoteLoaders::stockSwitchDuringAWaitDropsTheReply()
{
    const auto form = shownForm(1);
    // Every reply now waits 500 ms, so the switch at 150 ms falls inside the wait.
    m_session.demo->setDelay(500);
    bool switched = false;
    QTimer::singleShot(150, form.get(), [&] {
        form->LoadStock(QStringLiteral("SZ000001"));
        switched = true;
    });
    QVERIFY(!LoadTickData(*form, Stock));
    QVERIFY(switched);
    QCOMPARE(form->State().FCode, QStringLiteral("SZ000001"));
    // The reply for the old stock is dropped: no records, no file and nothing drawn for it.
    QVERIFY(form->State().FTicks.isEmpty());
    QVERIFY(!QFile::exists(cache(Stock, QStringLiteral("tik"))));
    QCOMPARE(form->TickChart->PriceSer->dataCount(), 0);

    // The same for a quote: the new stock's box keeps what it had.
    QTimer::singleShot(150, form.get(), [&] { form->LoadStock(Stock); });
    form->FQuote = TQuoteSnapshot();
    QVERIFY(!LoadQuote(*form, QStringLiteral("SZ000001")));
    QCOMPARE(form->FQuote.Price, 0.0f);
    // Every wait begun, including the dropped ones, was ended.
    QCOMPARE(m_host.begins, m_host.ends);
}

void TestQuoteLoaders::refreshAskedDuringAWaitRunsOnceAfter()
{
    const auto form = shownForm(1);
    m_session.demo->setDelay(300);
    const int quotesBefore = calls(QStringLiteral("getquotazip"));
    const int minutesBefore = calls(QStringLiteral("getquotazipbyindex"));
    int asked = 0;
    // Fires 100 ms into the first refresh's 300 ms wait. The two refreshes asked then make no
    // requests of their own.
    QTimer::singleShot(100, form.get(), [&] {
        form->RefreshTimerTimer();
        form->RefreshTimerTimer();
        ++asked;
    });
    form->RefreshTimerTimer();
    QCOMPARE(asked, 1);
    // The two asked during the wait made one more refresh, after the first.
    QCOMPARE(calls(QStringLiteral("getquotazip")) - quotesBefore, 2);
    QCOMPARE(calls(QStringLiteral("getquotazipbyindex")) - minutesBefore, 2);
    QCOMPARE(form->State().FTicks.size(), m_allTicks.size());
    // Four waits: a quote and the minutes for each of the two refreshes.
    QCOMPARE(m_host.begins, 4);
    QCOMPARE(m_host.ends, 4);
}

void TestQuoteLoaders::readoutOverARecord()
{
    const auto form = shownForm(1);
    form->RefreshTimerTimer();
    QVERIFY(form->FQuote.PrevClose > 0);
    TTickChart *chart = form->TickChart;
    const int record = 150;
    // The chart key of record 150, taken from the price series in record order.
    const double key = (chart->PriceSer->data()->constBegin() + record)->key;
    // A little off the point: the cursor snaps to it.
    chart->MoveCursorTo(chart->xAxis->coordToPixel(key) + 0.3);
    const TTikData &tick = form->State().FTicks.at(record);
    const QStringList lines = chart->ReadoutText().split(QChar(13));
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.at(2), DayNumber::toDateTime(tick.Time).time().toString(QStringLiteral("hh:mm:ss")));
    QCOMPARE(lines.at(4), QuoteTexts::TwoDecimals(tick.Price()));
    QCOMPARE(lines.at(12), QuoteTexts::TwoDecimals(double(tick.Turnover()) / 10000) + QStringLiteral("万"));
    // The cursor snapped to the record's key.
    QCOMPARE(chart->ChartTool1->graphKey(), key);
}

void TestQuoteLoaders::timeAxisLabels()
{
    const auto form = shownForm(1);
    QVERIFY(LoadTickData(*form, Stock));
    form->TickChart->replot();
    const QVector<QString> labels = form->TickChart->xAxis->tickVectorLabels();
    QVERIFY2(labels.contains(QStringLiteral("11:30")), qPrintable(QStringList(labels.begin(), labels.end()).join(u' ')));
    // The afternoon labels keep their real times while being drawn 90 minutes earlier.
    QVERIFY(labels.contains(QStringLiteral("13:15")));   // drawn at 11:45
    QVERIFY(labels.contains(QStringLiteral("15:00")));
    // The labels are zero-padded "hh:mm", so text comparison orders them by time. No label may
    // fall in the midday gap.
    for (const QString &label : labels)
        QVERIFY2(label < QStringLiteral("11:31") || label > QStringLiteral("13:00"), qPrintable(label));
}

void TestQuoteLoaders::companyFileAddress()
{
    const auto form = shownForm(0);
    form->State().FStockName = QStringLiteral("浦发银行");
    QString address;
    QString title;
    QTimer poll;
    // The company-file window is modal, so the poll runs inside its loop. It reads the address and
    // title, then rejects the window.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!WebForm || !WebForm->isVisible())
            return;
        address = WebForm->WebBrowser->url().toString();
        title = WebForm->windowTitle();
        WebForm->reject();
    });
    poll.start(20);
    QTest::mouseClick(form->CompanyFileLabels.at(12), Qt::LeftButton);   // "分红扩股", Tag 13
    poll.stop();
    QCOMPARE(form->CompanyFileLabels.at(12)->text(), QStringLiteral("分红扩股"));
    // The address carries the label's tag as t and the full code with its market prefix.
    QCOMPARE(address, m_session.demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/f10/getf10.php?t=13&stockcode=SH600000"));
    QCOMPARE(title, QStringLiteral("浦发银行的个股档案"));
    // The window is gone after it closes.
    QVERIFY(!WebForm);
}

void TestQuoteLoaders::ratingChartClickSearchesTheStock()
{
    const auto form = shownForm(0);
    form->LoadStock(QStringLiteral("SZ000001"));
    QTest::mouseClick(form->rpchart, Qt::LeftButton, {}, QPoint(50, 50));
    // The host receives the code without its market prefix: SZ000001 is passed on as 000001.
    QCOMPARE(m_host.searched, QStringList{QStringLiteral("000001")});
}

void TestQuoteLoaders::screenshot()
{
    const auto form = shownForm(1);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->StockNameText->setText(QStringLiteral("SH600000【浦发银行】"));
    form->RefreshTimerTimer();
    TTickChart *chart = form->TickChart;
    // The cursor is put on record 170, so the saved picture shows the read-out.
    const double key = (chart->PriceSer->data()->constBegin() + 170)->key;
    chart->MoveCursorTo(chart->xAxis->coordToPixel(key));
    chart->replot();
    const QImage shot = form->grab().toImage();
    // The picture is saved in the build folder and its path is printed for a person to look at.
    // The checks only cover its size and the read-out text.
    const QString path = QDir(QStringLiteral(TESSIVAL_BIN_DIR)).filePath(QStringLiteral("minutechart.png"));
    QVERIFY(shot.save(path));
    qInfo("screenshot: %s", qPrintable(path));
    QCOMPARE(shot.size(), QSize(1000, 700));
    QVERIFY(chart->ReadoutText().contains(QStringLiteral("万")));
}

QTEST_MAIN(TestQuoteLoaders)
#include "tst_QuoteLoaders.moc"
