// The page behind the service browsers, on the demo's home page: which address each
// navigation reports before it happens, and what a cancelled one leaves behind.

#include "desktop/ServiceWebPage.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <memory>

class ServiceWebPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void linksReportTheirWrittenAddress_data();
    void linksReportTheirWrittenAddress();
    void otherLinksAreFollowed();
    void scriptNavigationsAreReported();

private:
    QString homeAddress() const;
    bool runScript(const QString &script);
    bool homeStaysBeforeTheNextPage();

    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<QWebEngineView> m_view;
    ServiceWebPage *m_page = nullptr;
    QStringList m_reported;
    QStringList m_cancel;   // addresses the filter cancels
};

QString ServiceWebPageTest::homeAddress() const
{
    return m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/home/index.html");
}

void ServiceWebPageTest::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    m_view = std::make_unique<QWebEngineView>();
    m_page = new ServiceWebPage(m_view.get());
    m_page->setNavigationFilter([this](const QString &address) {
        m_reported << address;
        return m_cancel.contains(address);
    });
    m_view->setPage(m_page);
    m_view->resize(600, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void ServiceWebPageTest::cleanupTestCase()
{
    m_view.reset();
}

void ServiceWebPageTest::init()
{
    m_cancel.clear();
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    m_view->load(QUrl(homeAddress()));
    QVERIFY(loaded.wait(10000));
    m_reported.clear();
}

bool ServiceWebPageTest::runScript(const QString &script)
{
    bool done = false;
    m_page->runJavaScript(script, [&done](const QVariant &) { done = true; });
    return waitUntil([&done] { return done; }, 5000);
}

// Navigations are handled in order: once another page has loaded after a refused one, the page
// it replaced shows whether the refused navigation went through.
bool ServiceWebPageTest::homeStaysBeforeTheNextPage()
{
    const QString next = m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/news/action/index.php?type=1");
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    m_view->load(QUrl(next));
    if (!waitUntil([&] { return m_view->url().toString() == next && !loaded.isEmpty(); }, 10000))
        return false;
    return m_view->history()->backItem().url().toString() == homeAddress();
}

void ServiceWebPageTest::linksReportTheirWrittenAddress_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("cancel");
    // The engine would turn the first into "openbz://0.0.0.15/" and the second's code into
    // lower case; capitals in the scheme stay as written.
    QTest::newRow("digest id") << "a" << "openbz://15/" << true;
    QTest::newRow("stock code") << "a" << "openzd://SH600036/" << true;
    QTest::newRow("capital scheme") << "a" << "OPENDP:///" << false;
    QTest::newRow("no test meets it") << "a" << "openxg://elsewhere/" << false;
    QTest::newRow("image-map area, digest id") << "area" << "openbz://15/" << true;
    QTest::newRow("image-map area, stock code") << "area" << "openzd://SH600036/" << true;
}

// Whatever the filter answers, a signal link never leaves the page.
void ServiceWebPageTest::linksReportTheirWrittenAddress()
{
    QFETCH(QString, element);
    QFETCH(QString, href);
    QFETCH(bool, cancel);
    if (cancel)
        m_cancel << href;
    // An area is clicked inside its map, as a click on the mapped picture reaches it.
    QVERIFY(runScript(QStringLiteral("var map = document.createElement('map'); map.name = 'links';"
                                     "var a = document.createElement('%1'); a.href = '%2'; a.textContent = 'x';"
                                     "if (a.tagName === 'AREA') { a.shape = 'rect'; a.coords = '0,0,40,40'; }"
                                     "map.appendChild(a); document.body.appendChild(map); a.click();")
                          .arg(element, href)));
    QVERIFY(waitUntil([&] { return !m_reported.isEmpty(); }));
    QCOMPARE(m_reported, QStringList{href});
    QVERIFY(homeStaysBeforeTheNextPage());
}

void ServiceWebPageTest::otherLinksAreFollowed()
{
    const QString news = m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/news/action/index.php?type=2");
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    QVERIFY(runScript(QStringLiteral("var a = document.createElement('a'); a.href = '%1'; a.textContent = 'x';"
                                     "document.body.appendChild(a); a.click();")
                          .arg(news)));
    QVERIFY(loaded.wait(10000));
    QCOMPARE(m_reported, QStringList{news});
    QCOMPARE(m_view->url().toString(), news);
}

void ServiceWebPageTest::scriptNavigationsAreReported()
{
    const QString page = m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/news/action/index.php?x=openzd://SZ000001/");
    m_cancel << page;
    QVERIFY(runScript(QStringLiteral("location.href = '%1';").arg(page)));
    QVERIFY(waitUntil([&] { return !m_reported.isEmpty(); }));
    QCOMPARE(m_reported, QStringList{page});
    QVERIFY(homeStaysBeforeTheNextPage());
}

int main(int argc, char *argv[])
{
    // The signal schemes of the service's home page, as the main window registers them.
    ServiceWebPage::registerSignalSchemes({QStringLiteral("opendp"), QStringLiteral("openxg"),
        QStringLiteral("openbao"), QStringLiteral("openniugu"), QStringLiteral("openzanji"),
        QStringLiteral("openbz"), QStringLiteral("openzd")});
    QApplication app(argc, argv);
    ServiceWebPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ServiceWebPage.moc"
