// Switching stocks in the chart window while a service call waits, against the real demo
// service (its answers held back by its delay): a day reply for a stock no longer shown, or
// shown again since, is dropped; a stock whose quote has not come shows nothing of the
// previous stock's.

#include "ChartTestSession.h"
#include "charts/ChartHost.h"
#include "charts/DrawStockUnit.h"
#include "charts/QuoteLoaders.h"
#include "charts/TickChart.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Friday 11 December 2026, after the close.
const QDateTime Now(QDate(2026, 12, 11), QTime(15, 10));
const QString StockA = QStringLiteral("SH600000");
const QString StockB = QStringLiteral("SZ000001");

// The main window as the chart window sees it; a test may act as the gauge starts, that is
// while the call that follows waits for its answer.
class WaitingHost : public IChartHost
{
public:
    void beginGauge() override
    {
        if (onBegin)
            QTimer::singleShot(0, std::exchange(onBegin, nullptr));
    }
    void endGauge() override {}
    void searchReportsOfStock(const QString &) override {}

    std::function<void()> onBegin;
};

} // namespace

class TestChartStockSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dayReplyOfAnEarlierShowingIsDropped_data();
    void dayReplyOfAnEarlierShowingIsDropped();
    void newStockShowsNothingOfThePreviousQuote();
    void newStockShowsNothingOfThePreviousMinutes();
    void unreadableDayFileStillSwitches();

private:
    QString cache(const QString &code, const QString &extension) const
    {
        return QStringLiteral("Data/kdata/") + code + u'.' + extension;
    }
    std::unique_ptr<TDrawStockForm> shownForm(int page) const
    {
        auto form = std::make_unique<TDrawStockForm>();
        form->resize(1000, 700);
        form->QuotaPage->setCurrentIndex(page);
        form->show();
        form->LoadStock(StockA);
        return form;
    }

    ChartTestSession m_session;
    WaitingHost m_host;
    QByteArray m_daysA;     // stock A's whole day file
    QByteArray m_minutesB;  // stock B's minute file of the day
};

void TestChartStockSwitch::initTestCase()
{
    QVERIFY(m_session.start(Now, &m_host));

    TDrawStockForm form;
    form.LoadStock(StockA);
    QVERIFY(LoadKData(form, StockA, QStringLiteral("day")));
    m_daysA = m_session.folder->readFile(cache(StockA, QStringLiteral("day")));
    QVERIFY(m_daysA.size() > 200 * 72);
    form.LoadStock(StockB);
    QVERIFY(LoadTickData(form, StockB));
    m_minutesB = m_session.folder->readFile(cache(StockB, QStringLiteral("tik")));
    QVERIFY(!m_minutesB.isEmpty());
}

void TestChartStockSwitch::init()
{
    QDir kdata(m_session.folder->file(QStringLiteral("Data/kdata")));
    for (const QString &name : kdata.entryList(QDir::Files))
        kdata.remove(name);
    m_host.onBegin = nullptr;
    m_session.demo->setDelay(0);
    m_session.demo->get(QStringLiteral("/demo/control?fault="));
}

void TestChartStockSwitch::cleanupTestCase()
{
    m_session.demo->get(QStringLiteral("/demo/control?fault="));
    setChartHost(nullptr);
    Clock::reset();
}

void TestChartStockSwitch::dayReplyOfAnEarlierShowingIsDropped_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("A, then B") << QStringList{StockB};
    QTest::newRow("A, then B, then A again") << QStringList{StockB, StockA};
}

void TestChartStockSwitch::dayReplyOfAnEarlierShowingIsDropped()
{
    QFETCH(QStringList, switches);
    // Stock A's cache holds its first 100 days: the request asks from index 99.
    const QByteArray held = m_daysA.left(100 * 72);
    m_session.folder->writeFile(cache(StockA, QStringLiteral("day")), held);
    const auto form = shownForm(0);
    const quint64 generation = form->Generation();

    // While the answer is held back, the user opens the other stocks in turn.
    m_session.demo->setDelay(1500);
    bool switched = false;
    m_host.onBegin = [&] {
        for (const QString &code : switches)
            form->LoadStock(code);
        switched = true;
    };
    const bool taken = LoadKData(*form, StockA, QStringLiteral("day"));
    QVERIFY(switched);
    QCOMPARE(form->Generation(), generation + quint64(switches.size()));
    QCOMPARE(m_session.demo->lastRequest(QStringLiteral("getkquotazip")).value(4), QStringLiteral("99"));

    // The answer belongs to the showing that asked: it is not taken, and A's cache is as it
    // was, for the showing now open to ask from its own index.
    QVERIFY(!taken);
    QCOMPARE(m_session.folder->readFile(cache(StockA, QStringLiteral("day"))), held);
    QVERIFY(!QFile::exists(m_session.folder->file(cache(StockB, QStringLiteral("day")))));
    QCOMPARE(form->State().FCode, switches.last());

    // The refresh of the showing now open brings A's cache up to date from where it stands.
    if (switches.last() == StockA) {
        m_session.demo->setDelay(0);
        QVERIFY(LoadKData(*form, StockA, QStringLiteral("day")));
        QCOMPARE(m_session.folder->readFile(cache(StockA, QStringLiteral("day"))), m_daysA);
    }
}

void TestChartStockSwitch::newStockShowsNothingOfThePreviousQuote()
{
    const auto form = shownForm(1);
    form->RefreshTimerTimer();
    QVERIFY(form->FQuote.PrevClose > 0);
    QVERIFY(form->TickChart->midline->dataCount() > 0);
    const QString readout = form->TickChart->ReadoutText();

    // Stock B's minutes are in today's cache, but the service answers nothing now: B's quote
    // does not come.
    m_session.folder->writeFile(cache(StockB, QStringLiteral("tik")), m_minutesB);
    QFile minutes(m_session.folder->file(cache(StockB, QStringLiteral("tik"))));
    QVERIFY(minutes.open(QIODevice::ReadWrite));
    QVERIFY(minutes.setFileTime(Now, QFileDevice::FileModificationTime));
    minutes.close();
    QVERIFY(!m_session.demo->get(QStringLiteral("/demo/control?fault=closed")).isNull());
    form->LoadStock(StockB);
    form->RefreshTimerTimer();
    QCOMPARE(form->State().FCode, StockB);
    QCOMPARE(form->State().FTicks.size(), qsizetype(m_minutesB.size() / qsizetype(sizeof(TTikData))));

    // No quote of A stands for B: no price, no previous close, no middle line at A's close,
    // and the read-out reckons no change against A's close.
    QCOMPARE(form->FQuote.Price, 0.0f);
    QCOMPARE(form->FQuote.PrevClose, 0.0f);
    QCOMPARE(form->TickChart->midline->dataCount(), 0);
    QCOMPARE(form->TickChart->PriceSer->dataCount(), int(form->State().FTicks.size()));
    TTickChart *chart = form->TickChart;
    chart->MoveCursorTo(chart->xAxis->coordToPixel((chart->PriceSer->data()->constBegin() + 30)->key));
    QCOMPARE(chart->ReadoutText(), readout);
}

void TestChartStockSwitch::newStockShowsNothingOfThePreviousMinutes()
{
    const auto form = shownForm(1);
    form->RefreshTimerTimer();
    QVERIFY(form->TickChart->PriceSer->dataCount() > 100);

    // Stock B has no minutes cached, and the service answers nothing now.
    QVERIFY(!m_session.demo->get(QStringLiteral("/demo/control?fault=closed")).isNull());
    form->LoadStock(StockB);
    form->RefreshTimerTimer();
    QCOMPARE(form->State().FCode, StockB);
    QVERIFY(form->State().FTicks.isEmpty());
    for (const QCPGraph *graph : {form->TickChart->PriceSer, form->TickChart->VolSer, form->TickChart->midline})
        QCOMPARE(graph->dataCount(), 0);
}

void TestChartStockSwitch::unreadableDayFileStillSwitches()
{
    const auto form = shownForm(1);
    form->RefreshTimerTimer();
    QVERIFY(form->FQuote.PrevClose > 0);
    QVERIFY(form->TickChart->PriceSer->dataCount() > 100);
    const quint64 generation = form->Generation();

    // B's day file cannot be read (a folder by that name): B is open all the same, with nothing
    // of A's quote, minutes or days, until its own come.
    const QString dayFile = m_session.folder->file(cache(StockB, QStringLiteral("day")));
    QVERIFY(QDir().mkpath(dayFile));
    form->LoadStock(StockB);
    QVERIFY(QDir(dayFile).removeRecursively());
    QCOMPARE(form->State().FCode, StockB);
    QCOMPARE(form->Generation(), generation + 1);
    QCOMPARE(form->FQuote.PrevClose, 0.0f);
    QCOMPARE(form->State().Count(), 0);
    for (const QCPGraph *graph : {form->TickChart->PriceSer, form->TickChart->VolSer, form->TickChart->midline})
        QCOMPARE(graph->dataCount(), 0);
}

QTEST_MAIN(TestChartStockSwitch)
#include "tst_ChartStockSwitch.moc"
