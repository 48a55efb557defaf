// The docked service page window against the demo service: one window at a time, history
// dates, Esc.

#include "desktop/ServiceWebPage.h"
#include "mainwindow/HomeLinks.h"
#include "mainwindow/WebFormUnit2.h"
#include "platform/ShortDate.h"
#include "support/DemoService.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <memory>

// Uses one demo service and one shown window for the whole run; init() deletes any docked page
// left by the previous test, so each test starts with no WebForm2.
class DockedPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void secondPageFreesTheFirst();
    void historyDate_data();
    void historyDate();
    void historyDateWithoutWindowDoesNothing();
    void escapeHidesTheDockedPage();

private:
    // Docks a page and waits until it has loaded; the page's title names it.
    QString openAndWait(QWidget *host, const QString &path);
    static QString loadedTitle(QWebEngineView *view);

    // Started once in initTestCase; every page path opened below is appended to its baseUrl().
    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<QWidget> m_window;
    // Two sibling hosts in the window's vertical layout, owned by m_window, so a test can watch
    // the docked page move from one host to the other.
    QWidget *m_firstHost = nullptr;
    QWidget *m_secondHost = nullptr;
};

void DockedPagesTest::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    m_folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
    // Uses the same yyyy-MM-dd pattern as the date edits and the ISO date strings compared below.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));

    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_firstHost = new QWidget(m_window.get());
    m_secondHost = new QWidget(m_window.get());
    layout->addWidget(m_firstHost);
    layout->addWidget(m_secondHost);
    m_window->resize(640, 480);
    m_window->show();
    // Later checks compare the docked page's size with its host's, so the window is shown and
    // exposed before any test runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DockedPagesTest::cleanupTestCase()
{
    // Deleting a null pointer does nothing, so this holds whether or not the last test left a
    // docked page.
    delete WebForm2.data();
    m_window.reset();
}

void DockedPagesTest::init()
{
    // Clears any page left by an earlier test, so tests that expect WebForm2 to be null are not
    // affected by test order.
    delete WebForm2.data();
    // A message box of an earlier test may have taken the activation.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QString DockedPagesTest::loadedTitle(QWebEngineView *view)
{
    // The demo pages put their name and query into the title, so the title shows which page
    // actually loaded.
    return view->page()->title();
}

QString DockedPagesTest::openAndWait(QWidget *host, const QString &path)
{
    TWebForm2 *window = TWebForm2::openDocked(host, m_demo->baseUrl() + path);
    // The spy is created only after openDocked returns, so it counts only loadFinished signals
    // emitted after that point.
    QSignalSpy loaded(window->WebBrowser, &QWebEngineView::loadFinished);
    // Returns an empty string when nothing loads within 10 seconds or loadFinished reports
    // failure; callers treat an empty title as failure.
    if (!loaded.wait(10000) || !loaded.first().first().toBool())
        return {};
    return loadedTitle(window->WebBrowser);
}

void DockedPagesTest::secondPageFreesTheFirst()
{
    QCOMPARE(openAndWait(m_firstHost, "/member/modules/stock/pro/todaynotice/index.php"), QStringLiteral("今日提示"));
    // A QPointer becomes null when its object is destroyed, which is how the later check tells a
    // freed page from a hidden one.
    const QPointer<TWebForm2> first = WebForm2;
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), m_firstHost);
    QVERIFY(first->isVisible());
    // The docked page fills its host exactly.
    QCOMPARE(first->size(), m_firstHost->size());

    QCOMPARE(openAndWait(m_secondHost, "/member/modules/stock/pro/paper/index.php?id=0"),
             QStringLiteral("四大报摘 id=0"));
    QVERIFY(!first);   // freed, not just hidden
    QCOMPARE(WebForm2->parentWidget(), m_secondHost);
    // No stale child is left under the first host, and exactly one TWebForm2 exists in the whole
    // window.
    QVERIFY(m_firstHost->findChildren<TWebForm2 *>().isEmpty());
    QCOMPARE(m_window->findChildren<TWebForm2 *>().size(), 1);
}

void DockedPagesTest::historyDate_data()
{
    // Each row gives the day offset typed into the edit, the logged-in flag, the message box texts
    // expected, and the offset expected in the edit and the URL. For example, offset 1 while
    // logged in gives one refusal message, the edit reset to offset 0, and today's page.
    QTest::addColumn<int>("daysFromToday");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("expectedDaysFromToday");

    QTest::newRow("a past day loads that day") << -3 << true << QStringList{} << -3;
    QTest::newRow("tomorrow is refused and today loads") << 1 << true << QStringList{"日期输入错误"} << 0;
    // Without login the future date is not checked, so offset 1 loads tomorrow's page and no
    // message appears.
    QTest::newRow("before login no date is refused") << 1 << false << QStringList{} << 1;
}

void DockedPagesTest::historyDate()
{
    QFETCH(int, daysFromToday);
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, messages);
    QFETCH(int, expectedDaysFromToday);

    QVERIFY(!openAndWait(m_firstHost, "/member/modules/stock/pro/weeknotice/index.php").isEmpty());
    QDateEdit edit(QDate::currentDate());
    edit.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit.setDate(QDate::currentDate().addDays(daysFromToday));

    // Answers and records every message box shown during showHistoryDate, so its texts can be
    // compared with the expected list.
    MessageBoxAnswers answerer;
    // Created before the call, so the reload that showHistoryDate starts is caught.
    QSignalSpy loaded(WebForm2->WebBrowser, &QWebEngineView::loadFinished);
    TWebForm2::showHistoryDate(&edit, QStringLiteral("/member/modules/stock/pro/weeknotice/index.php?date="),
                               loggedIn, m_window.get());
    // Qt::ISODate yields yyyy-MM-dd, the same shape as the edit's display format and the date in
    // the URL.
    const QString expectedDate = QDate::currentDate().addDays(expectedDaysFromToday).toString(Qt::ISODate);
    QCOMPARE(answerer.texts(), messages);
    // Checked right after the call returns: a refused date has already been replaced with today's
    // date in the edit.
    QCOMPARE(edit.date().toString(Qt::ISODate), expectedDate);
    QVERIFY(loaded.wait(10000));
    QCOMPARE(WebForm2->WebBrowser->url().toString(),
             m_demo->baseUrl() + "/member/modules/stock/pro/weeknotice/index.php?date=" + expectedDate);
    QCOMPARE(loadedTitle(WebForm2->WebBrowser), QStringLiteral("一周备忘 date=") + expectedDate);
}

void DockedPagesTest::historyDateWithoutWindowDoesNothing()
{
    // init() has deleted any docked page, so showHistoryDate finds no window to load into.
    QDateEdit edit(QDate::currentDate().addDays(-1));
    TWebForm2::showHistoryDate(&edit, QStringLiteral("/member/modules/stock/pro/order/index.php?date="), true,
                               m_window.get());
    // No window is created, and the edit keeps yesterday's date.
    QVERIFY(!WebForm2);
    QCOMPARE(edit.date(), QDate::currentDate().addDays(-1));
}

void DockedPagesTest::escapeHidesTheDockedPage()
{
    QVERIFY(!openAndWait(m_firstHost, "/member/modules/stock/pro/order/index.php").isEmpty());
    const QPointer<TWebForm2> docked = WebForm2;
    // The key is sent to the view's focus proxy, the widget that receives the page's input, and
    // not to the view itself.
    QWidget *pageWidget = docked->WebBrowser->focusProxy();
    QVERIFY(pageWidget);
    pageWidget->setFocus();
    QTRY_VERIFY(pageWidget->hasFocus());
    QTest::keyClick(pageWidget, Qt::Key_Escape);
    // Retries until the page is hidden, giving the key event time to be processed.
    QTRY_VERIFY(!docked->isVisible());
    QVERIFY(docked);   // hidden, not freed: the panel is empty until the next command

    // Opening again frees the hidden page and docks a new, visible one.
    QVERIFY(!openAndWait(m_firstHost, "/member/modules/stock/pro/order/index.php").isEmpty());
    QVERIFY(!docked);
    QVERIFY(WebForm2->isVisible());
}

int main(int argc, char *argv[])
{
    // Runs before QApplication is constructed; Qt WebEngine accepts custom URL scheme registration
    // only at that point.
    ServiceWebPage::registerSignalSchemes(HomeLinks::schemes());
    QApplication app(argc, argv);
    DockedPagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DockedPages.moc"
