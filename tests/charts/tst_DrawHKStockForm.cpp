// The Hong Kong chart window, docked in a test host that stands in for the main window and its
// suggestion list, against the real demo service: the code box's keys, the keyboard route
// after a click on the chart, the trade list and the company-file address.

#include "ChartTestSession.h"
#include "charts/ChartHost.h"
#include "charts/DrawHKStockUnit.h"
#include "charts/QuoteRows.h"
#include "desktop/ShareModule.h"
#include "desktop/WebFormUnit.h"
#include "platform/Clock.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/GeneratedStock.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// Friday 11 December 2026, after the Hong Kong close: the whole day's minutes are there.
const QDateTime Now(QDate(2026, 12, 11), QTime(16, 10));
const QString Stock = QStringLiteral("HKHK0001");

// The brightest pixel of a text box, and whether all its pixels are shades of grey on black.
struct BoxInk
{
    QRgb ground = 0;
    int brightest = 0;
    bool neutral = true;
};
BoxInk inkOf(QWidget *box)
{
    const QImage picture = box->grab().toImage();
    BoxInk ink;
    ink.ground = picture.pixel(picture.width() - 2, picture.height() / 2) & 0xFFFFFF;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            ink.brightest = std::max(ink.brightest, qRed(pixel));
            ink.neutral = ink.neutral && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
        }
    }
    return ink;
}

// The main window as the Hong Kong window sees it: a suggestion list that shows or not, and
// the moves of its selection that the code box asks for.
class SuggestionHost : public IChartHost
{
public:
    void beginGauge() override {}
    void endGauge() override {}
    void searchReportsOfStock(const QString &) override {}
    bool suggestionsVisible() const override { return shown; }
    void hideSuggestions() override { shown = false; }
    void moveSuggestion(bool down) override { moves.append(down ? QStringLiteral("down") : QStringLiteral("up")); }

    bool shown = false;
    QStringList moves;
};

struct DockedHongKong
{
    DockedHongKong()
    {
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        form = new TDrawHKStockForm(&host);
        layout->addWidget(form);
        host.resize(1000, 700);
        host.show();
        exposed = QTest::qWaitForWindowExposed(&host);
    }

    QWidget host;
    TDrawHKStockForm *form = nullptr;
    bool exposed = false;
};

} // namespace

class TestDrawHKStockForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void upAndDownInTheCodeBox_data();
    void upAndDownInTheCodeBox();
    void clickOnTheChartKeepsTheKeyboardRoute();
    void tradeListShowsTheLastTenRecordsHeld();
    void textBoxesKeepTheirColoursUnderTheSkin();
    void minutePageSwitchLoads_data();
    void minutePageSwitchLoads();
    void companyFileAddressCarriesTheCodeAsData();

private:
    ChartTestSession m_session;
    SuggestionHost m_host;
};

void TestDrawHKStockForm::initTestCase()
{
    QVERIFY(m_session.start(Now, &m_host));
}

void TestDrawHKStockForm::init()
{
    QDir kdata(m_session.folder->file(QStringLiteral("Data/kdata")));
    for (const QString &name : kdata.entryList(QDir::Files))
        kdata.remove(name);
    writeStockDays(*m_session.folder, Stock, generateStock(300));
    m_host = SuggestionHost();
}

void TestDrawHKStockForm::cleanupTestCase()
{
    setChartHost(nullptr);
    Clock::reset();
}

void TestDrawHKStockForm::upAndDownInTheCodeBox_data()
{
    QTest::addColumn<bool>("suggestions");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("move");
    // The window starts with bars 6 pixels wide; a zoom step is 2 pixels.
    QTest::newRow("Up, list hidden: one step wider") << false << int(Qt::Key_Up) << 8 << "up";
    QTest::newRow("Down, list hidden: one step narrower") << false << int(Qt::Key_Down) << 4 << "down";
    QTest::newRow("Up, list shown: the selection only") << true << int(Qt::Key_Up) << 6 << "up";
    QTest::newRow("Down, list shown: the selection only") << true << int(Qt::Key_Down) << 6 << "down";
}

void TestDrawHKStockForm::upAndDownInTheCodeBox()
{
    QFETCH(bool, suggestions);
    QFETCH(int, key);
    QFETCH(int, width);
    QFETCH(QString, move);
    DockedHongKong window;
    QVERIFY(window.exposed);
    QCOMPARE(window.form->State().FBarWidth, 6);
    m_host.shown = suggestions;
    QTest::keyClick(window.form->CodeInput, Qt::Key(key));
    QCOMPARE(window.form->State().FBarWidth, width);
    QCOMPARE(m_host.moves, QStringList{move});
    // While the list shows, the other chart keys leave the chart alone as well.
    const int cursor = window.form->State().FCursor;
    QTest::keyClick(window.form->CodeInput, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(window.form->State().FCursor == cursor, suggestions);
}

void TestDrawHKStockForm::clickOnTheChartKeepsTheKeyboardRoute()
{
    DockedHongKong window;
    QVERIFY(window.exposed);
    window.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.host));
    TDrawHKStockForm &form = *window.form;

    // A press on the day chart selects a bar...
    const int cursor = form.State().FCursor;
    QTest::mouseClick(form.TabSheet1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    QVERIFY(form.State().FCursor != cursor);
    // ... and what the user types next still arrives: the chart keys at the chart, a code in
    // the code box.
    const int selected = form.State().FCursor;
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Left);
    QCOMPARE(form.State().FCursor, selected + 1);
    QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("0005"));
    QCOMPARE(form.CodeInput->text(), QStringLiteral("0005"));
}

void TestDrawHKStockForm::tradeListShowsTheLastTenRecordsHeld()
{
    DockedHongKong window;
    QVERIFY(window.exposed);
    TDrawHKStockForm &form = *window.form;
    QTest::mouseClick(form.TkShow, Qt::LeftButton);
    QCOMPARE(form.QuotaPage->currentIndex(), 1);
    const TArrayTikData &ticks = form.State().FTicks;
    const qsizetype day = ticks.size();
    QVERIFY(day > 20);
    const auto lastTen = [&] {
        QStringList lines;
        for (qsizetype i = ticks.size() - 10; i < ticks.size(); ++i)
            lines.append(QuoteRows::TradeLine(ticks.at(i)));
        return lines;
    };
    QCOMPARE(form.mbcj->toPlainText().split(u'\n'), lastTen());

    // A refresh that brings one new minute: still the ten newest trades, the new one last.
    form.State().FTicks.resize(day - 1);
    form.RefreshTimerTimer();
    QCOMPARE(ticks.size(), day);
    QCOMPARE(form.mbcj->toPlainText().split(u'\n'), lastTen());

    // The stock opened again: the minutes come from today's cache file, and the service has
    // nothing newer; the list shows the newest of those held.
    QFile cache(m_session.folder->file(QStringLiteral("Data/kdata/") + Stock + QStringLiteral(".tik")));
    QVERIFY(cache.open(QIODevice::ReadWrite));
    QVERIFY(cache.setFileTime(Now, QFileDevice::FileModificationTime));
    cache.close();
    form.mbcj->clear();
    form.State().FTicks.clear();
    form.RefreshTimerTimer();
    QCOMPARE(ticks.size(), day);
    QCOMPARE(form.mbcj->toPlainText().split(u'\n'), lastTen());
}

// Under the client's skin, the code box is black with silver text and the trade list black
// with grey text, as the window's other parts.
void TestDrawHKStockForm::textBoxesKeepTheirColoursUnderTheSkin()
{
    qApp->setStyleSheet(TShareModule::LoadStoredSkin());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    DockedHongKong window;
    QVERIFY(window.exposed);
    TDrawHKStockForm &form = *window.form;
    QTest::mouseClick(form.TkShow, Qt::LeftButton);
    QVERIFY(!form.mbcj->toPlainText().isEmpty());
    form.CodeInput->setText(QStringLiteral("HKHK0005"));   // too long to start a search
    form.CodeInput->clearFocus();   // the caret has a colour of its own

    const BoxInk code = inkOf(form.CodeInput);
    QCOMPARE(code.ground, QRgb(0));
    QVERIFY(code.neutral);
    QVERIFY2(code.brightest > 0x80 && code.brightest <= 0xC0, qPrintable(QString::number(code.brightest, 16)));
    const BoxInk trades = inkOf(form.mbcj);
    QCOMPARE(trades.ground, QRgb(0));
    QVERIFY(trades.neutral);
    QVERIFY2(trades.brightest > 0x40 && trades.brightest <= 0x80, qPrintable(QString::number(trades.brightest, 16)));
}

void TestDrawHKStockForm::minutePageSwitchLoads_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("loads");
    // From the day page the minute page's showing refreshes, then the switch itself, as the
    // window's design has it; on the minute page the switch refreshes once.
    QTest::newRow("from the day page") << 0 << 2;
    QTest::newRow("on the minute page") << 1 << 1;
}

// A click on 分时图 sends one quote and one minute request per refresh, and no day request.
void TestDrawHKStockForm::minutePageSwitchLoads()
{
    QFETCH(int, page);
    QFETCH(int, loads);
    DockedHongKong window;
    QVERIFY(window.exposed);
    TDrawHKStockForm &form = *window.form;
    if (page == 1)
        QTest::mouseClick(form.TkShow, Qt::LeftButton);
    QCOMPARE(form.QuotaPage->currentIndex(), page);
    DemoService &demo = *m_session.demo;
    const QStringList operations{QStringLiteral("getquotazip"), QStringLiteral("getquotazipbyindex"),
                                 QStringLiteral("getkquotazip")};
    QList<int> before;
    for (const QString &operation : operations)
        before.append(demo.callCount(operation));
    QTest::mouseClick(form.TkShow, Qt::LeftButton);
    QCOMPARE(form.QuotaPage->currentIndex(), 1);
    QCOMPARE(demo.callCount(operations.at(0)) - before.at(0), loads);
    QCOMPARE(demo.callCount(operations.at(1)) - before.at(1), loads);
    QCOMPARE(demo.callCount(operations.at(2)) - before.at(2), 0);
}

void TestDrawHKStockForm::companyFileAddressCarriesTheCodeAsData()
{
    DockedHongKong window;
    QVERIFY(window.exposed);
    window.form->State().FCode = QStringLiteral("HKHK0001&t=1#x");
    QString address;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!WebForm || !WebForm->isVisible())
            return;
        address = WebForm->WebBrowser->url().toString(QUrl::FullyEncoded);
        WebForm->reject();
    });
    poll.start(20);
    QTest::mouseClick(window.form->Label3, Qt::LeftButton);
    poll.stop();
    QCOMPARE(address, m_session.demo->baseUrl()
                          + QStringLiteral("/member/modules/stock/pro/f10/getf10.php?k=hk&t=999&stockcode=HKHK0001%26t%3D1%23x"));
}

QTEST_MAIN(TestDrawHKStockForm)
#include "tst_DrawHKStockForm.moc"
