/*
 * Builds the main window and runs its life from login to logout. The constructor runs the setup
 * units and then FormCreate, which registers the window as the chart host and resets the shared
 * state. The first setVisible calls FormShow, which runs the login, loads the home page and the
 * code tables, and starts the ticker and account timers. closeEvent asks FormCloseQuery, which may
 * log out. In between, chart windows drive the network gauge through the nested beginGauge and
 * endGauge calls.
 */
#include "MainUnit.h"

#include "OpenLink.h"
#include "ReportBrowser.h"
#include "desktop/AnimateGauge.h"
#include "desktop/ChpwdUnit.h"
#include "desktop/LoginUnit.h"
#include "desktop/WindowOwners.h"
#include "desktop/userinfounit.h"
#include "platform/AppPath.h"
#include "platform/AppSettings.h"
#include "platform/Error.h"
#include "service/AccountReply.h"
#include "service/ClearMemoryUnit.h"
#include "service/CodeTable.h"
#include "service/ReplyText.h"
#include "service/ServiceHost.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <memory>

// Set by the constructor; the destructor clears it only while it still points at that window.
TMainForm *MainForm = nullptr;

// Reset to false by FormCreate and set only when FormShow's login succeeds; setVisible and
// FormShow test it.
bool LoggedIn = false;
QString DiagStockCode;
QString IndexOpinion;
QString RankMode;
QPointer<QLineEdit> FocusedCodeEdit;

namespace {

const QString HomePagePath = QStringLiteral("/member/modules/stock/pro/home/index.html");
const QString CodeTableError = QStringLiteral("读取股票代码列表出错，请重新启动软件");
const QString ExitQuestion = QStringLiteral("确实要退出本系统吗?");

} // namespace

// FormCreate runs last because it uses widgets the setup calls have made, for example
// placeStockListPanel moving StockListPnl.
TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , Msg(this)
{
    MainForm = this;
    setWindowIcon(ToolGlyphs::windowIcon());
    setupMenus();
    setupToolBar();
    setupPages();
    setupStatusBar();
    setupDiagnosisPage();
    setupCodeEntry();
    setupTimers();
    resize(986, 706);
    // Centres the window on the available screen area: for 986x706 on a 1920x1040 area at the
    // origin, the centres are (959,519) and (492,352), so it moves to (467,167).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
    setMainFormWidget(nullptr);
    if (chartHost() == this)
        setChartHost(nullptr);
}

QString TMainForm::formCaption()
{
    return QStringLiteral("Quorvane证券决策系统 大众版 2.15");
}

// --- pages and commands --------------------------------------------------------------------

QWidget *TMainForm::page(const QString &name) const
{
    // Linear search by object name; the first page with that name wins, and an unknown name gives
    // nullptr.
    for (int i = 0; i < FunTabs->count(); ++i) {
        if (FunTabs->widget(i)->objectName() == name)
            return FunTabs->widget(i);
    }
    return nullptr;
}

void TMainForm::showPage(QWidget *page)
{
    // A null page, or one that is not in FunTabs, leaves the current page as it is.
    if (page && FunTabs->indexOf(page) >= 0)
        FunTabs->setCurrentWidget(page);
}

QAction *TMainForm::command(const QString &name) const
{
    // Only actions that are direct children of the window are found; an action parented elsewhere
    // gives nullptr.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TMainForm::dockInto(QWidget *hostPanel, QWidget *window)
{
    window->setParent(hostPanel);
    // Clearing the window flags to Qt::Widget turns a top-level window into a plain child. The
    // host panel must already have a layout, because it is used without a check.
    window->setWindowFlags(Qt::Widget);
    hostPanel->layout()->addWidget(window);
    window->show();
}

void TMainForm::bsSkinSpeedButton8Click()
{
    showPage(HomePage);
}

void TMainForm::ChangePasswordProcc()
{
    frmChpwd = new TfrmChpwd(this);
    frmChpwd->exec();
    delete frmChpwd;
}

void TMainForm::N39Click()
{
    frmUserinfo = new TfrmUserinfo(this);
    frmUserinfo->exec();
    delete frmUserinfo;
}

void TMainForm::N40Click()
{
    ChangePasswordProcc();
}

void TMainForm::N41Click()
{
    close();
}

void TMainForm::openHelpPage(const QString &settingKey, const QString &defaultPath)
{
    // The maker's pages are settings; a path is taken on the service host.
    const QString target = AppSettings::value(settingKey, defaultPath);
    // A value starting with '/' goes through serviceUrl, and any other value is opened as given.
    // For example, the default "/help/manual.html" becomes a service address.
    OpenLink(this, target.startsWith(u'/') ? serviceUrl(target) : target);
}

void TMainForm::N43Click()
{
    openHelpPage(QStringLiteral("manualpage"), QStringLiteral("/help/manual.html"));
}

void TMainForm::N45Click()
{
    openHelpPage(QStringLiteral("servicesite"), QStringLiteral("/help/service.html"));
}

void TMainForm::N46Click()
{
    openHelpPage(QStringLiteral("softwarepage"), QStringLiteral("/help/software.html"));
}

// --- what the chart windows use ------------------------------------------------------------

void TMainForm::beginGauge()
{
    // Only the step from depth 0 to 1 starts the animation. After begin, begin, end the depth is 1
    // and the bar still runs.
    if (m_gaugeDepth++ == 0 && StatusProcc)
        StatusProcc->setAnimating(true);   // a running bar while any quote call waits
}

void TMainForm::endGauge()
{
    // An extra end at depth 0 is ignored, so the count never goes below zero. The animation stops
    // only when the depth returns to 0.
    if (m_gaugeDepth == 0 || --m_gaugeDepth > 0 || !StatusProcc)
        return;
    StatusProcc->setAnimating(false);
}

void TMainForm::searchReportsOfStock(const QString &code)
{
    // The page comes to the front first, then the code fills the search box, and the search reads
    // it from there.
    showPage(DocPage);
    SearchKey->setText(code);
    SearchButtonClick();
}

// --- start and shut-down -------------------------------------------------------------------

void TMainForm::FormCreate()
{
    OpenSoapThreadList();
    setMainFormWidget(this);
    setChartHost(this);
    setWindowTitle(formCaption());
    setApplicationTitle(formCaption());
    LoggedIn = false;
    IndexOpinion.clear();
    // Only an empty AppPath is filled, so one already set before creation is kept.
    if (AppPath.isEmpty())
        AppPath = programFolderOfExecutable();
    placeStockListPanel();
}

void TMainForm::setVisible(bool visible)
{
    // m_shownOnce is set before FormShow, so a setVisible call made during the login passes
    // straight through. After a failed login the window stays hidden.
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        FormShow();
        if (!LoggedIn)
            return;
    }
    QMainWindow::setVisible(visible);
}

void TMainForm::FormShow()
{
    if (ShowLoginForm())
        LoggedIn = true;
    if (!LoggedIn)
        return;   // the login dialog has already asked the application to close
    // Lets pending events run after the login dialog closes and before the home page starts
    // loading.
    QCoreApplication::processEvents();
    HomeBrowser->load(QUrl(serviceUrl(HomePagePath)));
    SoapStatusOwner = this;
    Reports->showfilterButtonClick();
    showPage(HomePage);
    // The login has fetched every table that would not load; one that still does not is told
    // once, whichever it is. Without the Shanghai and Shenzhen table nothing is polled.
    if (LoadCodeTable()) {
        const bool hongKongLoaded = LoadHKCodeTable();
        // The suggestion lines are measured now, not on the first keystroke.
        suggestionAdvances(false);
        suggestionAdvances(true);
        UpdateIndexTimer->start();
        Userinfotimer->start();
        if (!hongKongLoaded)
            Msg.warning(CodeTableError);
    } else {
        Msg.warning(CodeTableError);
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();   // the last window closes: the application ends
    else
        event->ignore();
}

bool TMainForm::FormCloseQuery()
{
    // An empty user name means no login took place, so the window closes without asking and
    // without a logout call.
    if (UserInfo.UserName.isEmpty())
        return true;
    if (!Msg.question(ExitQuestion))
        return false;
    try {
        CallSoap(QStringLiteral("logout"), {UserInfo.UserName, UserInfo.Password});
    } catch (...) {
        // The logout's outcome does not matter: the shut-down goes on.
    }
    // The thread list opened in FormCreate is cleared only when the close is confirmed.
    ClearSoapThreadList();
    return true;
}

// --- timers --------------------------------------------------------------------------------

void TMainForm::CMTimerTimer()
{
    // The timer is stopped while the trim job is being started and is then re-armed for the next
    // 10 seconds.
    CMTimer->stop();
    auto *trim = new TClearMemory;
    trim->start();
    CMTimer->start();
}

void TMainForm::UserinfotimerTimer()
{
    // An empty reply leaves UserInfo untouched. Otherwise the reply is split into
    // AccountReplyLines + 1 parts for ReadAccountReply.
    const QString reply = CallSoap(QStringLiteral("userinfo"), {UserInfo.UserName, UserInfo.Password});
    if (reply.isEmpty())
        return;
    try {
        ReadAccountReply(SplitLines(reply, AccountReplyLines + 1), UserInfo);
    } catch (const Error &) {
        // An expiry that is no date-time: the grade is replaced, the rest kept, nothing shown.
    }
}

void TMainForm::ApplicationEvents1Exception()
{
    // An exception that reaches the event loop is dropped without a message.
}

