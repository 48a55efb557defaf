// The main window's service pages against the demo service, after a real login: the page and
// video commands, the history dates, the home page's overlay and signal links, the profile
// page and the about box.

#include "mainwindow/MainUnit.h"
#include "desktop/ServiceWebPage.h"
#include "mainwindow/HomeLinks.h"
#include "mainwindow/TvUnit.h"
#include "desktop/WebFormUnit.h"
#include "mainwindow/WebFormUnit2.h"
#include "mainwindow/aboutunit.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "platform/Clock.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/ShellRecorder.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVideoWidget>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <functional>
#include <memory>

namespace {

const QString Module = QStringLiteral("/member/modules/stock/pro/");
const QString CannotOpen = QStringLiteral("无法打开网页，请在浏览器中访问：\n%1");

// Runs an action on the next modal window that is not a message box, once it is up. A window
// that is still open after ten seconds is closed, so a failing check cannot hang the test. The
// windows it drives (the browser window, the about box) are real modal dialogs with loops of
// their own; message boxes are answered in advance by MessageBoxAnswers.
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(std::function<bool(QWidget *)> act)
        : m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<QMessageBox *>(modal))
                return;
            if (m_act(modal)) {
                m_timer.stop();
            } else if (m_clock.hasExpired(10000)) {
                m_timer.stop();
                modal->close();
            }
        });
        m_clock.start();
        m_timer.start(20);
    }

private:
    std::function<bool(QWidget *)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

QString runScript(QWebEngineView *view, const QString &script)
{
    QString result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        done = true;
    });
    return waitUntil([&] { return done; }, 5000) ? result : QStringLiteral("(no answer)");
}

} // namespace

class ServicePagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void homeOverlayCountsProgressAndHides();
    void overlayDots_data();
    void overlayDots();
    void pageCommands_data();
    void pageCommands();
    void secondCommandFreesTheFirstWindow();
    void historyDateEdits();
    void escapeEmptiesThePage();
    void homeSignalLinks_data();
    void homeSignalLinks();
    void homeLinksOfTheMarketPages_data();
    void homeLinksOfTheMarketPages();
    void openzdInAQueryIsIntercepted();
    void videoCommands();
    void profilePage();
    void aboutBox();
    void aboutLinkThatCannotOpen();
    void helpCommandsOpenTheirPages_data();
    void helpCommandsOpenTheirPages();
    void brandBannerKeepsItsProportions_data();
    void brandBannerKeepsItsProportions();

private:
    QString address(const QString &path) const { return m_demo->baseUrl() + path; }
    bool waitForDocked(const QString &path, const QString &title) const;
    void clickHomeLink(const QString &id);
    bool homeReload();

    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TMainForm> m_window;
    QList<int> m_startProgress;   // progress reports of the home page's first load
};

void ServicePagesTest::initTestCase()
{
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    m_folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
    m_folder->writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");

    m_window = std::make_unique<TMainForm>();
    QVERIFY(m_window->HomeLayer->isVisible() || !m_window->isVisible());
    QCOMPARE(m_window->HomeLayer->text(), QStringLiteral("正在载入,请稍候"));
    QSignalSpy progress(m_window->HomeBrowser, &QWebEngineView::loadProgress);
    QSignalSpy loaded(m_window->HomeBrowser, &QWebEngineView::loadFinished);
    const LoginDriver login(LoginDriver::demoUser(), LoginDriver::demoPassword());
    m_window->show();
    QVERIFY(LoggedIn);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(loaded.wait(10000) || !loaded.isEmpty());
    for (const QList<QVariant> &report : progress)
        m_startProgress << report.first().toInt();
}

void ServicePagesTest::cleanupTestCase()
{
    MessageBoxAnswers answers({QMessageBox::No});
    m_window.reset();
    UserInfo = TUserInfo();
}

void ServicePagesTest::init()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void ServicePagesTest::homeOverlayCountsProgressAndHides()
{
    QCOMPARE(m_window->HomeBrowser->url().toString(), address(Module + "home/index.html"));
    QVERIFY(m_window->HomeLayer->isHidden());
    QVERIFY(!m_startProgress.isEmpty());
    const qsizetype dots = std::count_if(m_startProgress.cbegin(), m_startProgress.cend(),
                                         [](int value) { return value % 10 == 0; });
    QCOMPARE(m_window->HomeLayer->text(), QStringLiteral("正在载入,请稍候") + QString(dots, u'.'));
    QCOMPARE(m_window->FunTabs->currentWidget(), m_window->HomePage);
}

void ServicePagesTest::overlayDots_data()
{
    QTest::addColumn<QList<int>>("reports");
    QTest::addColumn<int>("dots");
    QTest::newRow("multiples of ten, zero included") << QList<int>{0, 10, 50, 100} << 4;
    QTest::newRow("others add nothing") << QList<int>{1, 15, 99} << 0;
    QTest::newRow("mixed") << QList<int>{0, 7, 30, 31, 100} << 3;
}

void ServicePagesTest::overlayDots()
{
    QFETCH(QList<int>, reports);
    QFETCH(int, dots);
    const QString before = m_window->HomeLayer->text();
    for (const int report : reports)
        m_window->HomeBrowserProgressChange(report);
    QCOMPARE(m_window->HomeLayer->text(), before + QString(dots, u'.'));
    QVERIFY(m_window->HomeLayer->isHidden());   // never shown again
}

// Waits until the docked window shows the page of the path, loaded: the demo's pages carry
// their name and query in their title.
bool ServicePagesTest::waitForDocked(const QString &path, const QString &title) const
{
    const QUrl expected(address(path));
    return waitUntil([&] { return WebForm2 && WebForm2->WebBrowser->url() == expected
                                  && WebForm2->WebBrowser->page()->title() == title; });
}

void ServicePagesTest::pageCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("今日提示") << "N4" << "TodayNoticePage" << "TdNoticePanel"
                          << Module + "todaynotice/index.php" << "今日提示";
    QTest::newRow("四大报摘") << "N5" << "PaperPage" << "PaperPanel" << Module + "paper/index.php?id=0"
                          << "四大报摘 id=0";
    QTest::newRow("操盘必读") << "N6" << "TradeHelpPage" << "TradeHelpPanel" << Module + "tradehelp/index.php"
                          << "操盘必读";
    QTest::newRow("龙虎榜") << "N7" << "orderPage" << "orderPanel" << Module + "order/index.php" << "龙虎榜";
    QTest::newRow("一周备忘") << "N8" << "WeekNoticePage" << "WeekNoticePanel"
                          << Module + "weeknotice/index.php" << "一周备忘";
    QTest::newRow("新股攻略") << "N9" << "NewStockPage" << "NewStockPanel" << Module + "newstock/index.php"
                          << "新股攻略";
    for (int type = 1; type <= 5; ++type) {
        const QString command = QStringLiteral("N%1").arg(22 + type);
        QTest::newRow(qPrintable(QStringLiteral("资讯 %1").arg(type)))
            << command << "NewsPage" << "NewsPanel" << Module + "news/action/index.php?type=" + QString::number(type)
            << QStringLiteral("资讯中心 type=%1").arg(type);
    }
}

void ServicePagesTest::pageCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, page);
    QFETCH(QString, panel);
    QFETCH(QString, path);
    QFETCH(QString, title);

    QAction *action = m_window->command(command);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QCOMPARE(m_window->FunTabs->currentWidget()->objectName(), page);
    QVERIFY2(waitForDocked(path, title), qPrintable(WebForm2 ? WebForm2->WebBrowser->url().toString() : "none"));
    QCOMPARE(WebForm2->parentWidget()->objectName(), panel);
    QVERIFY(WebForm2->isVisible());
    QCOMPARE(WebForm2->size(), WebForm2->parentWidget()->size());
}

void ServicePagesTest::secondCommandFreesTheFirstWindow()
{
    m_window->command("N4")->trigger();
    QVERIFY(waitForDocked(Module + "todaynotice/index.php", "今日提示"));
    const QPointer<TWebForm2> first = WebForm2;
    m_window->command("N5")->trigger();
    QVERIFY(!first);
    QVERIFY(waitForDocked(Module + "paper/index.php?id=0", "四大报摘 id=0"));
    QCOMPARE(m_window->findChildren<TWebForm2 *>().size(), 1);
    QCOMPARE(WebForm2->parentWidget(), m_window->PaperPanel);
    QVERIFY(m_window->TdNoticePanel->findChildren<TWebForm2 *>().isEmpty());
}

void ServicePagesTest::historyDateEdits()
{
    m_window->command("N6")->trigger();
    QVERIFY(waitForDocked(Module + "tradehelp/index.php", "操盘必读"));

    // The client's today is a day of the test's choosing.
    const QDate today(2026, 5, 20);
    Clock::setFixed(QDateTime(today, QTime(9, 30)));
    const QDate past = today.addDays(-2);
    m_window->bsSkinDateEdit6->setDate(past);
    QVERIFY(waitForDocked(Module + "tradehelp/index.php?date=" + ShortDate::dateToStr(past),
                          "操盘必读 date=" + past.toString(Qt::ISODate)));

    MessageBoxAnswers answers;
    m_window->bsSkinDateEdit6->setDate(today.addDays(1));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("日期输入错误")});
    QCOMPARE(m_window->bsSkinDateEdit6->date(), today);
    const QString shown = ShortDate::dateToStr(today);
    QVERIFY(waitForDocked(Module + "tradehelp/index.php?date=" + shown, "操盘必读 date=" + today.toString(Qt::ISODate)));
    // Up to today itself, a date is no error.
    m_window->bsSkinDateEdit6->setDate(past);
    m_window->bsSkinDateEdit6->setDate(today);
    QCOMPARE(answers.texts().size(), 1);
    Clock::reset();
}

void ServicePagesTest::escapeEmptiesThePage()
{
    m_window->command("N7")->trigger();
    QVERIFY(waitForDocked(Module + "order/index.php", "龙虎榜"));
    const QPointer<TWebForm2> docked = WebForm2;
    QWidget *pageWidget = docked->WebBrowser->focusProxy();
    pageWidget->setFocus();
    QTRY_VERIFY(pageWidget->hasFocus());
    QTest::keyClick(pageWidget, Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return !docked->isVisible(); }));
    QVERIFY(docked);
    QCOMPARE(m_window->FunTabs->currentWidget(), m_window->orderPage);

    m_window->command("N7")->trigger();
    QVERIFY(!docked);
    QVERIFY(waitForDocked(Module + "order/index.php", "龙虎榜"));
    QVERIFY(WebForm2->isVisible());
}

bool ServicePagesTest::homeReload()
{
    QSignalSpy loaded(m_window->HomeBrowser, &QWebEngineView::loadFinished);
    m_window->HomeBrowser->load(QUrl(address(Module + "home/index.html")));
    return loaded.wait(10000);
}

void ServicePagesTest::clickHomeLink(const QString &id)
{
    runScript(m_window->HomeBrowser, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}

void ServicePagesTest::homeSignalLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("docked");   // path of the docked page
    QTest::addColumn<QString>("title");

    QTest::newRow("openxg:///") << "xg" << "NewStockPage" << Module + "newstock/index.php" << "新股攻略";
    QTest::newRow("openbao:///") << "bao" << "PaperPage" << Module + "paper/index.php?id=0" << "四大报摘 id=0";
    QTest::newRow("openbz://15/") << "bz" << "PaperPage" << Module + "paper/index.php?id=15" << "四大报摘 id=15";
}

void ServicePagesTest::homeSignalLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, docked);
    QFETCH(QString, title);

    m_window->showPage(m_window->HomePage);
    delete WebForm2.data();
    QVERIFY(homeReload());
    clickHomeLink(link);
    QVERIFY(waitUntil([&] { return m_window->FunTabs->currentWidget()->objectName() == page; }));
    QVERIFY(waitForDocked(docked, title));
    // The home browser did not follow the link.
    QCOMPARE(m_window->HomeBrowser->url().toString(), address(Module + "home/index.html"));
}

void ServicePagesTest::homeLinksOfTheMarketPages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("target");   // the page the link leads to
    QTest::newRow("opendp:///") << "dp" << "opendp:///" << "IndexReportPage";
    QTest::newRow("openniugu:///") << "niugu" << "openniugu:///" << "WhatBuyPage";
    QTest::newRow("openzanji:///") << "zanji" << "openzanji:///" << "WhatBuyPage";
    QTest::newRow("openzd://SH600036/") << "zd" << "openzd://SH600036/" << "QuotaPage";
}

// The forecast, ranking and diagnosis links lead to their pages; the diagnosis link's code
// is opened there (and DiagStockCode emptied again).
void ServicePagesTest::homeLinksOfTheMarketPages()
{
    QFETCH(QString, link);
    QFETCH(QString, written);
    QFETCH(QString, target);

    m_window->showPage(m_window->HomePage);
    DiagStockCode.clear();
    // The window's answer to the link is given at once: cancelled, with nothing opened.
    QVERIFY(m_window->HomeBrowserBeforeNavigate2(written));
    if (target == QLatin1String("HomePage")) {
        handlePostedEvents();   // the link's commands are queued: let them run
        QCOMPARE(m_window->FunTabs->currentWidget(), m_window->HomePage);
    } else {
        QTRY_COMPARE(m_window->FunTabs->currentWidget(), m_window->page(target));
        m_window->showPage(m_window->HomePage);
    }
    QVERIFY(DiagStockCode.isEmpty());
    // In the page, the click on the link itself is cancelled as it happens.
    QCOMPARE(runScript(m_window->HomeBrowser,
                       QStringLiteral("document.getElementById('%1').dispatchEvent("
                                      "new MouseEvent('click', {bubbles: true, cancelable: true})) ? 'followed' : 'cancelled'")
                           .arg(link)),
             QStringLiteral("cancelled"));
    QCOMPARE(m_window->HomeBrowser->url().toString(), address(Module + "home/index.html"));
}

void ServicePagesTest::openzdInAQueryIsIntercepted()
{
    m_window->showPage(m_window->HomePage);
    QVERIFY(homeReload());
    const QString plain = Module + "news/action/index.php?type=1&from=home";
    // The whole address, its slashes dropped, is the code the diagnosis page is asked to open:
    // it is no code, and the page says so.
    MessageBoxAnswers answers;
    runScript(m_window->HomeBrowser, QStringLiteral("location.href = '%1?ref=openzd://SZ000001/'; true")
                                         .arg(Module + "news/action/index.php"));
    QTRY_COMPARE(answers.texts(), QStringList{QStringLiteral("股票代码不存在，请重新输入")});
    QCOMPARE(m_window->FunTabs->currentWidget(), m_window->QuotaPage);
    QCOMPARE(m_window->HomeBrowser->url().toString(), address(Module + "home/index.html"));
    m_window->showPage(m_window->HomePage);

    // The same page without the text is followed. Navigations are handled in order, so the
    // page it replaces shows that the first one never went through.
    QSignalSpy loaded(m_window->HomeBrowser, &QWebEngineView::loadFinished);
    runScript(m_window->HomeBrowser, QStringLiteral("location.href = '%1'; true").arg(plain));
    QVERIFY(waitUntil([&] { return m_window->HomeBrowser->url().toString() == address(plain) && !loaded.isEmpty(); },
                      10000));
    QCOMPARE(m_window->HomeBrowser->history()->backItem().url().toString(), address(Module + "home/index.html"));
    QVERIFY(homeReload());
}

void ServicePagesTest::videoCommands()
{
    m_window->command("N47")->trigger();
    QCOMPARE(m_window->FunTabs->currentWidget(), m_window->TvPage);
    const QPointer<TTvForm> created = TvForm;
    QVERIFY(created);
    QCOMPARE(created->parentWidget(), m_window->TvSite);
    QCOMPARE(created->url(), address(Module + "tv/playlist.php?type=dycj"));
    // On its page the keyboard goes to the player.
    QVERIFY(waitUntil([&] { return created->Player->hasFocus(); }));

    m_window->showPage(m_window->HomePage);
    m_window->command("N48")->trigger();
    QCOMPARE(m_window->FunTabs->currentWidget(), m_window->TvPage);
    QCOMPARE(TvForm.data(), created.data());
    QCOMPARE(m_window->TvSite->findChildren<TTvForm *>().size(), 1);
    QCOMPARE(created->url(), address(Module + "tv/playlist.php?type=dfdy"));
}

void ServicePagesTest::profilePage()
{
    bool submitted = false;
    QString caption;
    QSize size;
    ModalDriver driver([&](QWidget *modal) {
        auto *page = qobject_cast<TWebForm *>(modal);
        if (!page || page->WebBrowser->page()->title() != QStringLiteral("用户信息修改"))
            return false;
        caption = page->windowTitle();
        size = page->size();
        page->WebBrowser->page()->runJavaScript(
            "document.getElementById('username').value = 'demo';"
            "document.getElementById('password').value = 'stock888';"
            "document.getElementById('submit').click();");
        submitted = true;
        return true;
    });
    MessageBoxAnswers answers;
    m_window->command("N38")->trigger();   // returns when the page has closed itself
    QVERIFY(submitted);
    QCOMPARE(caption, QStringLiteral("用户信息修改"));
    QCOMPARE(size, QSize(780, 490));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("资料修改成功")});
    QVERIFY(!WebForm);
}

void ServicePagesTest::aboutBox()
{
    QString phone;
    QString link;
    QString shown;
    bool fits = false;
    QSize size;
    MessageBoxAnswers answers;
    const ShellRecorder shell;
    ModalDriver driver([&](QWidget *modal) {
        auto *about = qobject_cast<TfrmAbout *>(modal);
        if (!about)
            return false;
        size = about->size();
        phone = about->Phone->text();
        link = about->UrlLink->toolTip();
        // What the link shows: its text as a reader sees it, and whether all of it fits.
        QTextDocument shownLink;
        shownLink.setHtml(about->UrlLink->text());
        shown = shownLink.toPlainText();
        QLabel *label = about->UrlLink;
        fits = label->heightForWidth(label->width()) <= label->height()
               && about->rect().contains(QRect(label->mapTo(about, QPoint(0, 0)), label->size()));
        emit about->UrlLink->linkActivated(QStringLiteral("#"));   // a click on the link
        about->reject();
        return true;
    });
    m_window->command("N44")->trigger();
    QCOMPARE(size, QSize(310, 183));
    QVERIFY(!phone.isEmpty());
    QCOMPARE(link, address("/help/software.html"));
    QCOMPARE(shown, address("/help/software.html"));
    QVERIFY(fits);
    QCOMPARE(shell.opened(), QList<QUrl>{QUrl(address("/help/software.html"))});
    QVERIFY(answers.texts().isEmpty());
}

// The about box's link, when the desktop cannot open it: a box says so and gives the address.
void ServicePagesTest::aboutLinkThatCannotOpen()
{
    MessageBoxAnswers answers;
    const ShellRecorder shell(ShellRecorder::Fails);
    ModalDriver driver([&](QWidget *modal) {
        auto *about = qobject_cast<TfrmAbout *>(modal);
        if (!about)
            return false;
        emit about->UrlLink->linkActivated(QStringLiteral("#"));
        about->reject();
        return true;
    });
    m_window->command("N44")->trigger();
    QCOMPARE(shell.opened(), QList<QUrl>{QUrl(address("/help/software.html"))});
    QCOMPARE(answers.texts(), QStringList{CannotOpen.arg(address("/help/software.html"))});
}

void ServicePagesTest::helpCommandsOpenTheirPages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    const QList<std::pair<const char *, const char *>> pages{
        {"N43", "/help/manual.html"}, {"N45", "/help/service.html"}, {"N46", "/help/software.html"}};
    for (const auto &[command, path] : pages) {
        QTest::addRow("%s opens", command) << command << path << true;
        QTest::addRow("%s cannot open", command) << command << path << false;
    }
}

// The maker's pages open in the desktop's browser: what is handed over is recorded. When the
// desktop cannot open them, a box says so and gives the address.
void ServicePagesTest::helpCommandsOpenTheirPages()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(bool, opens);
    MessageBoxAnswers answers;
    const ShellRecorder shell(opens ? ShellRecorder::Succeeds : ShellRecorder::Fails);
    m_window->command(command)->trigger();
    QCOMPARE(shell.opened(), QList<QUrl>{QUrl(address(path))});
    QVERIFY(shell.started().isEmpty());
    QCOMPARE(answers.texts(), opens ? QStringList{} : QStringList{CannotOpen.arg(address(path))});
}

void ServicePagesTest::brandBannerKeepsItsProportions_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("full HD") << QSize(1920, 1040);
    QTest::newRow("wide") << QSize(2560, 1400);
    // Less room beside the buttons than the picture is wide at the bar's height.
    QTest::newRow("narrow") << QSize(940, 700);
}

// The brand picture beside the tool buttons shows with the proportions it was drawn with,
// whatever room the window leaves it: measured on the pixels shown, the picture's blue sky.
void ServicePagesTest::brandBannerKeepsItsProportions()
{
    QFETCH(QSize, size);
    const QRect normal = m_window->geometry();
    m_window->resize(size);
    QWidget *banner = m_window->findChild<QWidget *>(QStringLiteral("bsSkinPanel1"));
    QVERIFY(banner);
    QVERIFY(waitUntil([&] { return m_window->size() == size; }));
    const QImage shown = banner->grab().toImage();
    m_window->setGeometry(normal);

    QRect sky;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            if (pixel.blue() - pixel.red() > 60)
                sky |= QRect(x, y, 1, 1);
        }
    }
    const QString measured = QStringLiteral("%1x%2 in %3x%4")
                                 .arg(sky.width()).arg(sky.height()).arg(shown.width()).arg(shown.height());
    QVERIFY2(sky.width() >= 40, qPrintable(measured));
    // The picture is 194 by 160; a pixel of rounding either way.
    QVERIFY2(qAbs(sky.width() * 160.0 / 194.0 - sky.height()) <= 1.5, qPrintable(measured));
    // It fills the room in one direction.
    QVERIFY2(sky.height() >= shown.height() - 1 || sky.width() >= shown.width() - 1, qPrintable(measured));
}

int main(int argc, char *argv[])
{
    ServiceWebPage::registerSignalSchemes(HomeLinks::schemes());
    QApplication app(argc, argv);
    ServicePagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ServicePages.moc"
