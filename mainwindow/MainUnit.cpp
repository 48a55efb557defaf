#include "MainUnit.h"
#include "desktop/WindowOwners.h"

#include "ReportBrowser.h"
#include "ToolGlyphs.h"
#include "HomeLinks.h"
#include "desktop/ServiceWebPage.h"
#include "TvUnit.h"
#include "desktop/WebFormUnit.h"
#include "WebFormUnit2.h"
#include "aboutunit.h"
#include "platform/AppPath.h"
#include "platform/AppSettings.h"
#include "platform/Error.h"
#include "service/AccountReply.h"
#include "desktop/ChpwdUnit.h"
#include "service/ClearMemoryUnit.h"
#include "service/CodeTable.h"
#include "desktop/LoginUnit.h"
#include "service/ServiceHost.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "service/appserver.h"
#include "desktop/userinfounit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <memory>

TMainForm *MainForm = nullptr;

bool LoggedIn = false;
QString DiagStockCode;
QString IndexOpinion;
QString RankMode;
QPointer<QLineEdit> FocusedCodeEdit;

namespace {

const QString HomePagePath = QStringLiteral("/member/modules/stock/pro/home/index.html");
const QString CodeTableError = QStringLiteral("读取股票代码列表出错，请重新启动软件");
const QString ExitQuestion = QStringLiteral("确实要退出本系统吗?");

// Pale blue of the strip under the tool-bar groups and of the page title bars.
const QColor PaleBlue(0xc1, 0xd9, 0xf0);

QString menuCaption(const QString &text)
{
    const QString blanks(4, u' ');
    return blanks + text + blanks;
}

QVBoxLayout *plainVBox(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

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
    setupTimers();
    resize(986, 706);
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

// --- layout -------------------------------------------------------------------------------

QAction *TMainForm::addCommand(QMenu *menu, const QString &name, const QString &caption, Handler handler)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    else
        action->setEnabled(false);   // its feature is not part of this build
    if (menu)
        menu->addAction(action);
    return action;
}

void TMainForm::setupMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("bsSkinMainMenuBar1"));

    QMenu *core = bar->addMenu(menuCaption(QStringLiteral("核心功能")));
    core->setObjectName(QStringLiteral("N28"));
    addCommand(core, QStringLiteral("N29"), QStringLiteral("大盘预测"), nullptr);
    addCommand(core, QStringLiteral("N30"), QStringLiteral("技术强势股排行"), nullptr);
    addCommand(core, QStringLiteral("N31"), QStringLiteral("技术弱势股排行 "), nullptr);
    addCommand(core, QStringLiteral("N32"), QStringLiteral("专业诊断"), nullptr);
    addCommand(core, QStringLiteral("N33"), QStringLiteral("股票评级"), &TMainForm::StockRankReportProcc);
    addCommand(core, QStringLiteral("N34"), QStringLiteral("行业调研"), &TMainForm::industryReportProcc);
    addCommand(core, QStringLiteral("N35"), QStringLiteral("投资决策"), &TMainForm::investCommendReportProcc);

    QMenu *mustRead = bar->addMenu(menuCaption(QStringLiteral("入市必读")));
    mustRead->setObjectName(QStringLiteral("N1"));
    addCommand(mustRead, QStringLiteral("N3"), QStringLiteral("大盘预测"), nullptr);
    addCommand(mustRead, QStringLiteral("N4"), QStringLiteral("今日提示"), &TMainForm::N4Click);
    addCommand(mustRead, QStringLiteral("N5"), QStringLiteral("四大报摘"), &TMainForm::N5Click);
    addCommand(mustRead, QStringLiteral("N6"), QStringLiteral("操盘必读"), &TMainForm::N6Click);
    addCommand(mustRead, QStringLiteral("N7"), QStringLiteral("龙虎榜"), &TMainForm::N7Click);
    addCommand(mustRead, QStringLiteral("N8"), QStringLiteral("一周备忘"), &TMainForm::N8Click);
    addCommand(mustRead, QStringLiteral("N9"), QStringLiteral("新股攻略"), &TMainForm::N9Click);

    QMenu *reports = bar->addMenu(menuCaption(QStringLiteral("权威报告")));
    reports->setObjectName(QStringLiteral("N10"));
    addCommand(reports, QStringLiteral("N11"), QStringLiteral("最新报告"), &TMainForm::NewReportProcc);
    addCommand(reports, QStringLiteral("N12"), QStringLiteral("机构早班车"), &TMainForm::OrganReportProcc);
    addCommand(reports, QStringLiteral("N13"), QStringLiteral("股票评级"), &TMainForm::StockRankReportProcc);
    addCommand(reports, QStringLiteral("N14"), QStringLiteral("投资决策"), &TMainForm::investCommendReportProcc);
    addCommand(reports, QStringLiteral("N50"), QStringLiteral("投资组合"), &TMainForm::investGroupReportProcc);
    addCommand(reports, QStringLiteral("N15"), QStringLiteral("行业调研"), &TMainForm::industryReportProcc);
    addCommand(reports, QStringLiteral("N16"), QStringLiteral("基金持仓"), &TMainForm::fundReportProcc);
    addCommand(reports, QStringLiteral("N17"), QStringLiteral("宏观经济"), &TMainForm::econReportProcc);
    addCommand(reports, QStringLiteral("N18"), QStringLiteral("机构调研分类"), &TMainForm::organAnalyseReportProcc);
    addCommand(reports, QStringLiteral("N49"), QStringLiteral("其它类别"), &TMainForm::otherReportProcc);

    QMenu *diagnosis = bar->addMenu(menuCaption(QStringLiteral("专业诊断")));
    diagnosis->setObjectName(QStringLiteral("N19"));
    addCommand(diagnosis, QStringLiteral("N20"), QStringLiteral("放牛人诊断"), nullptr);
    addCommand(diagnosis, QStringLiteral("N21"), QStringLiteral("狙击手诊断"), nullptr);
    addCommand(diagnosis, QStringLiteral("MACD1"), QStringLiteral("短刀客诊断"), nullptr);
    addCommand(diagnosis, QStringLiteral("KDJ1"), QStringLiteral("大富翁诊断"), nullptr);

    QMenu *news = bar->addMenu(menuCaption(QStringLiteral("资讯中心")));
    news->setObjectName(QStringLiteral("N22"));
    addCommand(news, QStringLiteral("N23"), QStringLiteral("新闻"), &TMainForm::N23Click);
    addCommand(news, QStringLiteral("N24"), QStringLiteral("财经"), &TMainForm::N24Click);
    addCommand(news, QStringLiteral("N25"), QStringLiteral("科技"), &TMainForm::N25Click);
    addCommand(news, QStringLiteral("N26"), QStringLiteral("娱乐"), &TMainForm::N26Click);
    addCommand(news, QStringLiteral("N27"), QStringLiteral("体育"), &TMainForm::N27Click);
    addCommand(news, QStringLiteral("N47"), QStringLiteral("第一财经(视频)"), &TMainForm::N47Click);
    addCommand(news, QStringLiteral("N48"), QStringLiteral("东方电影(视频)"), &TMainForm::N48Click);

    QMenu *system = bar->addMenu(menuCaption(QStringLiteral("系统设置")));
    system->setObjectName(QStringLiteral("N36"));
    addCommand(system, QStringLiteral("N37"), QStringLiteral("设定自选股"), &TMainForm::SetMyStockProcc);
    addCommand(system, QStringLiteral("N38"), QStringLiteral("个人资料设定"), &TMainForm::N38Click)->setVisible(false);
    addCommand(system, QStringLiteral("N39"), QStringLiteral("账户信息"), &TMainForm::N39Click);
    addCommand(system, QStringLiteral("N40"), QStringLiteral("修改密码"), &TMainForm::N40Click);
    addCommand(system, QStringLiteral("N41"), QStringLiteral("退出系统"), &TMainForm::N41Click);

    QMenu *help = bar->addMenu(menuCaption(QStringLiteral("帮助系统")));
    help->setObjectName(QStringLiteral("N42"));
    addCommand(help, QStringLiteral("N43"), QStringLiteral("操作手册"), &TMainForm::N43Click);
    addCommand(help, QStringLiteral("N45"), QStringLiteral("理财服务网"), &TMainForm::N45Click);
    addCommand(help, QStringLiteral("N46"), QStringLiteral("软件主页"), &TMainForm::N46Click);
    addCommand(help, QStringLiteral("N44"), QStringLiteral("关于"), &TMainForm::N44Click);
}

void TMainForm::setupToolBar()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainClient"));
    QVBoxLayout *centralLayout = plainVBox(central);
    setCentralWidget(central);

    auto *toolBar = new QWidget(central);
    toolBar->setObjectName(QStringLiteral("bsSkinPanel29"));
    toolBar->setFixedHeight(80);
    auto *toolBarLayout = new QHBoxLayout(toolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    centralLayout->addWidget(toolBar);

    QFont buttonFont = font();
    buttonFont.setPixelSize(12);

    // A group of buttons aligned left above a pale blue strip 9 pixels high.
    auto addGroup = [&](const QString &name, int width) {
        auto *group = new QWidget(toolBar);
        group->setObjectName(name);
        group->setFixedWidth(width);
        QVBoxLayout *groupLayout = plainVBox(group);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        groupLayout->addLayout(row, 1);
        auto *strip = new QFrame(group);
        strip->setFixedHeight(9);
        strip->setAutoFillBackground(true);
        QPalette stripPalette = strip->palette();
        stripPalette.setColor(QPalette::Window, PaleBlue);
        strip->setPalette(stripPalette);
        groupLayout->addWidget(strip);
        toolBarLayout->addWidget(group);
        return row;
    };
    auto addButton = [&](QHBoxLayout *row, const QString &name, const QString &caption,
                         ToolGlyphs::Glyph glyph, Handler handler, int width = 64) {
        QAction *action = addCommand(nullptr, name, caption, handler);
        action->setIcon(ToolGlyphs::toolIcon(glyph));
        auto *button = new QToolButton(row->parentWidget());
        button->setObjectName(name);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        button->setFont(buttonFont);
        button->setFixedSize(width, 71);
        row->addWidget(button);
        return button;
    };

    using ToolGlyphs::Glyph;
    QHBoxLayout *left = addGroup(QStringLiteral("bsSkinPanel2"), 361);
    addButton(left, QStringLiteral("bsSkinSpeedButton8"), QStringLiteral("首页"), Glyph::Home,
              &TMainForm::bsSkinSpeedButton8Click);
    addButton(left, QStringLiteral("bsSkinSpeedButton1"), QStringLiteral("大盘预测"), Glyph::IndexForecast, nullptr);
    addButton(left, QStringLiteral("bsSkinSpeedButton3"), QStringLiteral("技术强股排行"), Glyph::StrongStocks,
              nullptr, 82);
    addButton(left, QStringLiteral("bsSkinSpeedButton2"), QStringLiteral("技术弱股排行"), Glyph::WeakStocks,
              nullptr, 81);
    addButton(left, QStringLiteral("bsSkinSpeedButton5"), QStringLiteral("专业诊断"), Glyph::Diagnosis, nullptr);
    left->addStretch(1);

    QHBoxLayout *middle = addGroup(QStringLiteral("bsSkinPanel30"), 528);
    addButton(middle, QStringLiteral("bsSkinSpeedButton7"), QStringLiteral("港股行情"), Glyph::HongKong, nullptr);
    addButton(middle, QStringLiteral("bsSkinSpeedButton9"), QStringLiteral("最新报告"), Glyph::NewReports, &TMainForm::NewReportProcc);
    addButton(middle, QStringLiteral("bsSkinSpeedButton10"), QStringLiteral("机构早报"), Glyph::MorningNotes,
              &TMainForm::OrganReportProcc);
    addButton(middle, QStringLiteral("bsSkinSpeedButton11"), QStringLiteral("股票评级"), Glyph::StockRating,
              &TMainForm::StockRankReportProcc);
    addButton(middle, QStringLiteral("bsSkinSpeedButton13"), QStringLiteral("机构调研"),
              Glyph::InstitutionResearch, &TMainForm::organAnalyseReportProcc);
    addButton(middle, QStringLiteral("bsSkinSpeedButton21"), QStringLiteral("行业调研"), Glyph::IndustryResearch,
              &TMainForm::industryReportProcc);
    addButton(middle, QStringLiteral("bsSkinSpeedButton6"), QStringLiteral("投资决策"), Glyph::InvestDecision,
              &TMainForm::investCommendReportProcc);
    addButton(middle, QStringLiteral("bsSkinSpeedButton12"), QStringLiteral("宏观经济"), Glyph::MacroEconomy,
              &TMainForm::econReportProcc);
    middle->addStretch(1);

    auto *logo = new QLabel(toolBar);
    logo->setObjectName(QStringLiteral("bsSkinPanel1"));
    logo->setPixmap(ToolGlyphs::logo(QSize(194, 160)));
    logo->setScaledContents(true);
    logo->setMinimumWidth(1);
    toolBarLayout->addWidget(logo, 1);
}

QWidget *TMainForm::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(FunTabs);
    page->setObjectName(name);
    page->setWindowTitle(caption);   // the caption of its (hidden) tab
    plainVBox(page);
    FunTabs->addWidget(page);
    return page;
}

QWidget *TMainForm::addWebPage(const QString &name, const QString &caption, const QString &panelName,
                               QDateEdit **dateEdit, const QString &dateEditName)
{
    QWidget *page = addPage(name, caption);

    auto *titleBar = new QFrame(page);
    titleBar->setObjectName(name + QStringLiteral("Title"));
    titleBar->setAutoFillBackground(true);
    QPalette titlePalette = titleBar->palette();
    titlePalette.setColor(QPalette::Window, PaleBlue);
    titleBar->setPalette(titlePalette);
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(8, 3, 8, 3);
    auto *title = new QLabel(caption, titleBar);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleLayout->addWidget(title);
    titleLayout->addStretch(1);
    if (dateEdit) {
        titleLayout->addWidget(new QLabel(QStringLiteral("查看历史："), titleBar));
        auto *edit = new QDateEdit(QDate::currentDate(), titleBar);
        edit->setObjectName(dateEditName);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        titleLayout->addWidget(edit);
        *dateEdit = edit;
    }
    page->layout()->addWidget(titleBar);

    if (!panelName.isEmpty()) {
        auto *panel = new QWidget(page);
        panel->setObjectName(panelName);
        plainVBox(panel);
        page->layout()->addWidget(panel);
        static_cast<QVBoxLayout *>(page->layout())->setStretchFactor(panel, 1);
    }
    return page;
}

void TMainForm::setupPages()
{
    FunTabs = new QStackedWidget(centralWidget());
    FunTabs->setObjectName(QStringLiteral("FunTabs"));
    centralWidget()->layout()->addWidget(FunTabs);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->setStretchFactor(FunTabs, 1);

    auto siteOf = [this](QWidget *page, const QString &siteName) {
        auto *site = new QWidget(page);
        site->setObjectName(siteName);
        plainVBox(site);
        static_cast<QVBoxLayout *>(page->layout())->addWidget(site, 1);
        return site;
    };

    DocPage = addPage(QStringLiteral("DocPage"), QStringLiteral("投资报告"));
    QuotaPage = addPage(QStringLiteral("QuotaPage"), QStringLiteral("诊断"));
    QuotaSite = siteOf(QuotaPage, QStringLiteral("QuotaSite"));
    TodayNoticePage = addWebPage(QStringLiteral("TodayNoticePage"), QStringLiteral("今日提示"),
                                 QStringLiteral("TdNoticePanel"), &bsSkinDateEdit1, QStringLiteral("bsSkinDateEdit1"));
    IndexReportPage = addPage(QStringLiteral("IndexReportPage"), QStringLiteral("大盘预测"));
    PaperPage = addWebPage(QStringLiteral("PaperPage"), QStringLiteral("四大报摘"), QStringLiteral("PaperPanel"),
                           &bsSkinDateEdit2, QStringLiteral("bsSkinDateEdit2"));
    WeekNoticePage = addWebPage(QStringLiteral("WeekNoticePage"), QStringLiteral("一周备忘"),
                                QStringLiteral("WeekNoticePanel"), &bsSkinDateEdit3, QStringLiteral("bsSkinDateEdit3"));
    orderPage = addWebPage(QStringLiteral("orderPage"), QStringLiteral("龙虎榜"), QStringLiteral("orderPanel"),
                           &bsSkinDateEdit4, QStringLiteral("bsSkinDateEdit4"));
    NewStockPage = addWebPage(QStringLiteral("NewStockPage"), QStringLiteral("新股攻略"),
                              QStringLiteral("NewStockPanel"), &bsSkinDateEdit5, QStringLiteral("bsSkinDateEdit5"));
    TradeHelpPage = addWebPage(QStringLiteral("TradeHelpPage"), QStringLiteral("操盘必读"),
                               QStringLiteral("TradeHelpPanel"), &bsSkinDateEdit6, QStringLiteral("bsSkinDateEdit6"));
    NewsPage = addWebPage(QStringLiteral("NewsPage"), QStringLiteral("资讯中心"), QStringLiteral("NewsPanel"),
                          nullptr, {});
    TvPage = addWebPage(QStringLiteral("TvPage"), QStringLiteral("在线视频"), QStringLiteral("TvSite"), nullptr, {});
    WhatBuyPage = addPage(QStringLiteral("WhatBuyPage"), QStringLiteral("买什么"));
    HomePage = addWebPage(QStringLiteral("HomePage"), QStringLiteral("首页"), {}, nullptr, {});
    ggpage = addPage(QStringLiteral("ggpage"), QStringLiteral("港股行情"));
    ggsite = siteOf(ggpage, QStringLiteral("ggsite"));

    TdNoticePanel = TodayNoticePage->findChild<QWidget *>(QStringLiteral("TdNoticePanel"));
    PaperPanel = PaperPage->findChild<QWidget *>(QStringLiteral("PaperPanel"));
    WeekNoticePanel = WeekNoticePage->findChild<QWidget *>(QStringLiteral("WeekNoticePanel"));
    orderPanel = orderPage->findChild<QWidget *>(QStringLiteral("orderPanel"));
    NewStockPanel = NewStockPage->findChild<QWidget *>(QStringLiteral("NewStockPanel"));
    TradeHelpPanel = TradeHelpPage->findChild<QWidget *>(QStringLiteral("TradeHelpPanel"));
    NewsPanel = NewsPage->findChild<QWidget *>(QStringLiteral("NewsPanel"));
    TvSite = TvPage->findChild<QWidget *>(QStringLiteral("TvSite"));

    setupDocPage();
    setupHomePage();
    connectHistoryDates();
    // The page active in the layout until the first showing brings the home page.
    FunTabs->setCurrentWidget(WhatBuyPage);
}

void TMainForm::setupDocPage()
{
    auto *docLayout = static_cast<QVBoxLayout *>(DocPage->layout());
    DocSearchBar = new QWidget(DocPage);
    DocSearchBar->setObjectName(QStringLiteral("DocSearchBar"));
    auto *searchLayout = new QHBoxLayout(DocSearchBar);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    docLayout->addWidget(DocSearchBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    docLayout->addLayout(body, 1);

    auto *leftColumn = new QWidget(DocPage);
    leftColumn->setObjectName(QStringLiteral("DocLeftColumn"));
    leftColumn->setFixedWidth(200);
    QVBoxLayout *leftLayout = plainVBox(leftColumn);
    body->addWidget(leftColumn);

    DocClassArea = new QWidget(leftColumn);
    DocClassArea->setObjectName(QStringLiteral("DocClassArea"));
    plainVBox(DocClassArea);
    leftLayout->addWidget(DocClassArea, 1);

    auto *myStockTitle = new QHBoxLayout;
    myStockTitle->setContentsMargins(4, 4, 4, 2);
    myStockTitle->addWidget(new QLabel(QStringLiteral("我的自选股"), leftColumn));
    myStockTitle->addStretch(1);
    bsSkinSpeedButton17 = new QToolButton(leftColumn);
    bsSkinSpeedButton17->setObjectName(QStringLiteral("bsSkinSpeedButton17"));
    bsSkinSpeedButton17->setText(QStringLiteral("管理自选"));
    bsSkinSpeedButton17->setToolTip(QStringLiteral("添加修改自选股"));
    myStockTitle->addWidget(bsSkinSpeedButton17);
    leftLayout->addLayout(myStockTitle);

    LoadMyStockList = new QPushButton(leftColumn);
    LoadMyStockList->setObjectName(QStringLiteral("LoadMyStockList"));
    LoadMyStockList->hide();

    MyStockListview = new QTreeWidget(leftColumn);
    MyStockListview->setObjectName(QStringLiteral("MyStockListview"));
    MyStockListview->setHeaderLabels({QStringLiteral("股票代码"), QStringLiteral("股票名称")});
    MyStockListview->setColumnWidth(0, 80);
    MyStockListview->setColumnWidth(1, 80);
    MyStockListview->setRootIsDecorated(false);
    MyStockListview->setSelectionBehavior(QAbstractItemView::SelectRows);
    MyStockListview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MyStockListview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MyStockListview->setFixedHeight(180);
    leftLayout->addWidget(MyStockListview);

    DocListArea = new QWidget(DocPage);
    DocListArea->setObjectName(QStringLiteral("DocListArea"));
    plainVBox(DocListArea);
    body->addWidget(DocListArea, 1);

    // The suggestion panel floats over the window's client area.
    StockListPnl = new QFrame(centralWidget());
    StockListPnl->setObjectName(QStringLiteral("StockListPnl"));
    StockListPnl->setFrameShape(QFrame::Box);
    StockListPnl->setAutoFillBackground(true);
    StockListPnl->resize(201, 209);
    QVBoxLayout *panelLayout = plainVBox(StockListPnl);
    auto *panelTitle = new QHBoxLayout;
    panelTitle->setContentsMargins(4, 2, 2, 2);
    panelTitle->addWidget(new QLabel(QStringLiteral("股票代码列表"), StockListPnl), 1);
    auto *rollUp = new QToolButton(StockListPnl);
    rollUp->setObjectName(QStringLiteral("StockListPnlRollUp"));
    rollUp->setArrowType(Qt::UpArrow);
    rollUp->setAutoRaise(true);
    auto *close = new QToolButton(StockListPnl);
    close->setObjectName(QStringLiteral("StockListPnlClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    panelTitle->addWidget(rollUp);
    panelTitle->addWidget(close);
    panelLayout->addLayout(panelTitle);
    StockList = new QListWidget(StockListPnl);
    StockList->setObjectName(QStringLiteral("StockList"));
    panelLayout->addWidget(StockList, 1);
    connect(close, &QToolButton::clicked, StockListPnl, &QWidget::hide);
    connect(rollUp, &QToolButton::clicked, this, [this, rollUp] {
        const bool rolledUp = StockList->isVisible();
        StockList->setVisible(!rolledUp);
        rollUp->setArrowType(rolledUp ? Qt::DownArrow : Qt::UpArrow);
        StockListPnl->resize(201, rolledUp ? StockListPnl->sizeHint().height() : 209);
    });
    StockListPnl->hide();

    // The report browser fills the areas above and hides the suggestion panel at times.
    setupReportBrowser();
}

void TMainForm::setupHomePage()
{
    // The overlay shares the browser's cell, above it, so it covers it at any size.
    auto *area = new QWidget(HomePage);
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    static_cast<QVBoxLayout *>(HomePage->layout())->addWidget(area, 1);

    HomeBrowser = new QWebEngineView(area);
    HomeBrowser->setObjectName(QStringLiteral("HomeBrowser"));
    HomeBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    auto *page = new ServiceWebPage(HomeBrowser);
    page->setNavigationFilter([this](const QString &address) { return HomeBrowserBeforeNavigate2(address); });
    HomeBrowser->setPage(page);
    connect(HomeBrowser, &QWebEngineView::loadProgress, this, &TMainForm::HomeBrowserProgressChange);
    connect(HomeBrowser, &QWebEngineView::loadFinished, this, &TMainForm::HomeBrowserDocumentComplete);
    stack->addWidget(HomeBrowser, 0, 0);

    HomeLayer = new QLabel(QStringLiteral("正在载入,请稍候"), area);
    HomeLayer->setObjectName(QStringLiteral("HomeLayer"));
    HomeLayer->setAlignment(Qt::AlignCenter);
    HomeLayer->setAutoFillBackground(true);
    QPalette layerPalette = HomeLayer->palette();
    layerPalette.setColor(QPalette::Window, QColor(0xe0, 0xeb, 0xfe));
    HomeLayer->setPalette(layerPalette);
    QFont layerFont(QStringLiteral("SimSun"));
    layerFont.setPixelSize(12);
    HomeLayer->setFont(layerFont);
    stack->addWidget(HomeLayer, 0, 0);
}

void TMainForm::connectHistoryDates()
{
    connect(bsSkinDateEdit1, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit1Change);
    connect(bsSkinDateEdit2, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit2Change);
    connect(bsSkinDateEdit3, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit3Change);
    connect(bsSkinDateEdit4, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit4Change);
    connect(bsSkinDateEdit5, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit5Change);
    connect(bsSkinDateEdit6, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit6Change);
}

void TMainForm::setupStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("bsSkinStatusBar1"));
    bar->setSizeGripEnabled(false);

    auto *ticker = new QWidget(bar);
    ticker->setObjectName(QStringLiteral("TickerPanel"));
    ticker->setFixedWidth(633);
    auto *tickerLayout = new QHBoxLayout(ticker);
    tickerLayout->setContentsMargins(4, 0, 4, 0);
    tickerLayout->setSpacing(4);
    auto addIndex = [&](const QString &caption, const QString &name) {
        tickerLayout->addWidget(new QLabel(caption, ticker));
        auto *value = new QLabel(QStringLiteral("0.00 0.00"), ticker);
        value->setObjectName(name);
        value->setMinimumWidth(90);
        tickerLayout->addWidget(value);
        return value;
    };
    ShIndexText = addIndex(QStringLiteral("上证:"), QStringLiteral("ShIndexText"));
    SZIndexText = addIndex(QStringLiteral("深证:"), QStringLiteral("SZIndexText"));
    HS300IndexText = addIndex(QStringLiteral("沪深300:"), QStringLiteral("HS300IndexText"));
    HSIIndexText = addIndex(QStringLiteral("恒生指数:"), QStringLiteral("HSIIndexText"));
    tickerLayout->addStretch(1);
    bar->addWidget(ticker);

    auto *network = new QWidget(bar);
    network->setObjectName(QStringLiteral("NetworkPanel"));
    network->setFixedWidth(218);
    auto *networkLayout = new QHBoxLayout(network);
    networkLayout->setContentsMargins(4, 0, 4, 0);
    networkLayout->addWidget(new QLabel(QStringLiteral("网络状态:"), network));
    StatusProcc = new QProgressBar(network);
    StatusProcc->setObjectName(QStringLiteral("StatusProcc"));
    StatusProcc->setFixedSize(129, 13);
    StatusProcc->setTextVisible(false);
    StatusProcc->setRange(0, 100);
    StatusProcc->setValue(0);
    networkLayout->addWidget(StatusProcc);
    networkLayout->addStretch(1);
    bar->addPermanentWidget(network);
}

void TMainForm::setupTimers()
{
    CMTimer = new QTimer(this);
    CMTimer->setObjectName(QStringLiteral("CMTimer"));
    CMTimer->setInterval(10000);
    connect(CMTimer, &QTimer::timeout, this, &TMainForm::CMTimerTimer);
    CMTimer->start();

    // The index ticker's handler is not part of this build; the timer is armed after login
    // as the start-up order asks, and does nothing when it fires.
    UpdateIndexTimer = new QTimer(this);
    UpdateIndexTimer->setObjectName(QStringLiteral("UpdateIndexTimer"));
    UpdateIndexTimer->setInterval(5000);

    Userinfotimer = new QTimer(this);
    Userinfotimer->setObjectName(QStringLiteral("Userinfotimer"));
    Userinfotimer->setInterval(60000);
    connect(Userinfotimer, &QTimer::timeout, this, &TMainForm::UserinfotimerTimer);
}

void TMainForm::placeStockListPanel()
{
    StockListPnl->move(SearchKey ? SearchKey->x() : 0, 146);
}

// --- pages and commands --------------------------------------------------------------------

QWidget *TMainForm::page(const QString &name) const
{
    for (int i = 0; i < FunTabs->count(); ++i) {
        if (FunTabs->widget(i)->objectName() == name)
            return FunTabs->widget(i);
    }
    return nullptr;
}

void TMainForm::showPage(QWidget *page)
{
    if (page && FunTabs->indexOf(page) >= 0)
        FunTabs->setCurrentWidget(page);
}

QAction *TMainForm::command(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TMainForm::dockInto(QWidget *hostPanel, QWidget *window)
{
    window->setParent(hostPanel);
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
    MyFuns.ShellOpen(target.startsWith(u'/') ? serviceUrl(target) : target);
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

void TMainForm::CmdButton54Click()
{
    close();
}

// --- what the chart windows use ------------------------------------------------------------

void TMainForm::beginGauge()
{
    if (m_gaugeDepth++ == 0 && StatusProcc)
        StatusProcc->setRange(0, 0);   // a running bar while any quote call waits
}

void TMainForm::endGauge()
{
    if (m_gaugeDepth == 0 || --m_gaugeDepth > 0 || !StatusProcc)
        return;
    StatusProcc->setRange(0, 100);
    StatusProcc->setValue(0);
}

void TMainForm::searchReportsOfStock(const QString &code)
{
    showPage(DocPage);
    SearchKey->setText(code);
    SearchButtonClick();
}

// --- start and shut-down -------------------------------------------------------------------

void TMainForm::FormCreate()
{
    setMainFormWidget(this);
    setChartHost(this);
    setWindowTitle(formCaption());
    QGuiApplication::setApplicationDisplayName(formCaption());
    LoggedIn = false;
    IndexOpinion.clear();
    if (AppPath.isEmpty())
        AppPath = programFolderOfExecutable();
    placeStockListPanel();
}

void TMainForm::setVisible(bool visible)
{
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
    QCoreApplication::processEvents();
    HomeBrowser->load(QUrl(serviceUrl(HomePagePath)));
    SoapStatusOwner = this;
    Reports->showfilterButtonClick();
    showPage(HomePage);
    if (LoadCodeTable()) {
        LoadHKCodeTable();
        UpdateIndexTimer->start();
        Userinfotimer->start();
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
    if (UserInfo.UserName.isEmpty())
        return true;
    if (!Msg.question(ExitQuestion))
        return false;
    try {
        CallSoap(QStringLiteral("logout"), {UserInfo.UserName, UserInfo.Password});
    } catch (...) {
        // The logout's outcome does not matter: the shut-down goes on.
    }
    ClearSoapThreadList();
    return true;
}

// --- timers --------------------------------------------------------------------------------

void TMainForm::CMTimerTimer()
{
    CMTimer->stop();
    auto *trim = new TClearMemory;
    trim->start();
    CMTimer->start();
}

void TMainForm::UserinfotimerTimer()
{
    const QString reply = CallSoap(QStringLiteral("userinfo"), {UserInfo.UserName, UserInfo.Password});
    if (reply.isEmpty())
        return;
    try {
        ReadAccountReply(SplitLines(reply), UserInfo);
    } catch (const Error &) {
        // An expiry that is no date-time: the grade is replaced, the rest kept, nothing shown.
    }
}

void TMainForm::ApplicationEvents1Exception()
{
    // An exception that reaches the event loop is dropped without a message.
}

// --- service web pages, home links, video, about -------------------------------------------

namespace {

const QString ModulePath = QStringLiteral("/member/modules/stock/pro/");
const QString NewsPath = ModulePath + QStringLiteral("news/action/index.php?type=");

} // namespace

void TMainForm::openServicePage(QWidget *page, QWidget *hostPanel, const QString &path)
{
    showPage(page);
    TWebForm2::openDocked(hostPanel, serviceUrl(path));
}

void TMainForm::TodayNoticeProcc()
{
    openServicePage(TodayNoticePage, TdNoticePanel, ModulePath + QStringLiteral("todaynotice/index.php"));
}

void TMainForm::fourPaperProcc(const QString &id)
{
    openServicePage(PaperPage, PaperPanel, ModulePath + QStringLiteral("paper/index.php?id=") + id);
}

void TMainForm::TradeHelpProcc()
{
    openServicePage(TradeHelpPage, TradeHelpPanel, ModulePath + QStringLiteral("tradehelp/index.php"));
}

void TMainForm::WeekNoticeProcc()
{
    openServicePage(WeekNoticePage, WeekNoticePanel, ModulePath + QStringLiteral("weeknotice/index.php"));
}

void TMainForm::TradeOrderProcc()
{
    openServicePage(orderPage, orderPanel, ModulePath + QStringLiteral("order/index.php"));
}

void TMainForm::NewStockProcc()
{
    openServicePage(NewStockPage, NewStockPanel, ModulePath + QStringLiteral("newstock/index.php"));
}

void TMainForm::NewsRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'1');
}

void TMainForm::financeRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'2');
}

void TMainForm::technologyRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'3');
}

void TMainForm::playRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'4');
}

void TMainForm::sportsRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'5');
}

void TMainForm::showHistoryDate(QDateEdit *edit, const QString &datedPath)
{
    TWebForm2::showHistoryDate(edit, ModulePath + datedPath, LoggedIn, this);
}

void TMainForm::bsSkinDateEdit1Change()
{
    showHistoryDate(bsSkinDateEdit1, QStringLiteral("todaynotice/index.php?date="));
}

void TMainForm::bsSkinDateEdit2Change()
{
    showHistoryDate(bsSkinDateEdit2, QStringLiteral("paper/index.php?date="));
}

void TMainForm::bsSkinDateEdit3Change()
{
    showHistoryDate(bsSkinDateEdit3, QStringLiteral("weeknotice/index.php?date="));
}

void TMainForm::bsSkinDateEdit4Change()
{
    showHistoryDate(bsSkinDateEdit4, QStringLiteral("order/index.php?date="));
}

void TMainForm::bsSkinDateEdit5Change()
{
    showHistoryDate(bsSkinDateEdit5, QStringLiteral("newstock/index.php?date="));
}

void TMainForm::bsSkinDateEdit6Change()
{
    showHistoryDate(bsSkinDateEdit6, QStringLiteral("tradehelp/index.php?date="));
}

void TMainForm::showTvProcc(const QString &address)
{
    showPage(TvPage);
    TTvForm::showIn(TvSite, address);
}

void TMainForm::N4Click()
{
    TodayNoticeProcc();
}

void TMainForm::N5Click()
{
    fourPaperProcc(QStringLiteral("0"));
}

void TMainForm::N6Click()
{
    TradeHelpProcc();
}

void TMainForm::N7Click()
{
    TradeOrderProcc();
}

void TMainForm::N8Click()
{
    WeekNoticeProcc();
}

void TMainForm::N9Click()
{
    NewStockProcc();
}

void TMainForm::N23Click()
{
    NewsRssProcc();
}

void TMainForm::N24Click()
{
    financeRssProcc();
}

void TMainForm::N25Click()
{
    technologyRssProcc();
}

void TMainForm::N26Click()
{
    playRssProcc();
}

void TMainForm::N27Click()
{
    sportsRssProcc();
}

void TMainForm::N47Click()
{
    showTvProcc(serviceUrl(ModulePath + QStringLiteral("tv/playlist.php?type=dycj")));
}

void TMainForm::N48Click()
{
    showTvProcc(serviceUrl(ModulePath + QStringLiteral("tv/playlist.php?type=dfdy")));
}

void TMainForm::N38Click()
{
    editProfileProcc();
}

void TMainForm::editProfileProcc()
{
    auto page = std::make_unique<TWebForm>();
    WebForm = page.get();
    page->resize(780, 490);
    page->setWindowTitle(QStringLiteral("用户信息修改"));
    page->Navigate(serviceUrl(QStringLiteral("/member/edit_info.php")));
    page->SetScrollBarsHidden(false);
    page->exec();
}

void TMainForm::N44Click()
{
    TfrmAbout about(this);
    about.exec();
}

bool TMainForm::HomeBrowserBeforeNavigate2(const QString &address)
{
    const QList<HomeLinks::Action> actions = HomeLinks::actionsFor(address);
    if (actions.isEmpty())
        return false;
    // The commands run after the browser's own call has returned: they replace windows.
    QTimer::singleShot(0, this, [this, actions] {
        for (const HomeLinks::Action &action : actions) {
            switch (action.kind) {
            case HomeLinks::Action::Kind::NewStock:
                NewStockProcc();
                break;
            case HomeLinks::Action::Kind::FourPaper:
                fourPaperProcc(action.argument);
                break;
            case HomeLinks::Action::Kind::ShowIndexReport:
            case HomeLinks::Action::Kind::WhatBuy:
            case HomeLinks::Action::Kind::Diagnose:
                // The forecast, ranking and diagnosis pages are not part of this build yet:
                // their links are only cancelled, like their disabled commands.
                break;
            }
        }
    });
    return true;
}

void TMainForm::HomeBrowserProgressChange(int progress)
{
    if (progress % 10 != 0)
        return;
    HomeLayer->setText(HomeLayer->text() + u'.');
    QCoreApplication::processEvents();
}

void TMainForm::HomeBrowserDocumentComplete()
{
    HomeLayer->hide();
}
