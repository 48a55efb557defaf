// The main window's pages: the page control FunTabs, its pages and their host panels.

#include "MainUnit.h"
#include "MainLayoutHelpers.h"
#include "platform/Clock.h"
#include "desktop/WholeCells.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using MainLayout::PaleBlue;
using MainLayout::plainVBox;

// Every page is a child of the FunTabs stack and gets the margin-free QVBoxLayout that the page
// builders cast to; the window title holds the caption because the stack shows no tabs.
QWidget *TMainForm::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(FunTabs);
    page->setObjectName(name);
    page->setWindowTitle(caption);   // the caption of its (hidden) tab
    plainVBox(page);
    FunTabs->addWidget(page);
    return page;
}

// Adds a page with a bold caption on a pale blue title bar. A non-null dateEdit gets a 查看历史 date
// edit starting at today, handed back through the pointer. A non-empty panelName adds a named
// panel that takes all height under the bar.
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
        auto *edit = new QDateEdit(Clock::today(), titleBar);
        edit->setObjectName(dateEditName);
        // A fixed yyyy-MM-dd format, unlike the short date format of the forecast page's DpDate.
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
        // The panel stretches while the title bar keeps its size hint.
        static_cast<QVBoxLayout *>(page->layout())->setStretchFactor(panel, 1);
    }
    return page;
}

// Creates FunTabs under the tool bar in the central layout from setupToolBar, then the pages in
// stack order, then the content of the pages that need it.
void TMainForm::setupPages()
{
    FunTabs = new QStackedWidget(centralWidget());
    FunTabs->setObjectName(QStringLiteral("FunTabs"));
    centralWidget()->layout()->addWidget(FunTabs);
    // Stretch 1 gives the stack all height under the 80-pixel tool bar.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->setStretchFactor(FunTabs, 1);

    // A site fills its page entirely, since these pages have no title bar.
    auto siteOf = [](QWidget *page, const QString &siteName) {
        auto *site = new QWidget(page);
        site->setObjectName(siteName);
        plainVBox(site);
        static_cast<QVBoxLayout *>(page->layout())->addWidget(site, 1);
        return site;
    };

    // Pages enter the stack in this order, which fixes their indexes.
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
    // HomePage gets a title bar but no panel; setupHomePage adds its browser area under it.
    HomePage = addWebPage(QStringLiteral("HomePage"), QStringLiteral("首页"), {}, nullptr, {});
    ggpage = addPage(QStringLiteral("ggpage"), QStringLiteral("港股行情"));
    ggsite = siteOf(ggpage, QStringLiteral("ggsite"));

    // The panels were made inside addWebPage and are fetched back by object name; findChild
    // searches the whole subtree, and each name occurs once per page.
    TdNoticePanel = TodayNoticePage->findChild<QWidget *>(QStringLiteral("TdNoticePanel"));
    PaperPanel = PaperPage->findChild<QWidget *>(QStringLiteral("PaperPanel"));
    WeekNoticePanel = WeekNoticePage->findChild<QWidget *>(QStringLiteral("WeekNoticePanel"));
    orderPanel = orderPage->findChild<QWidget *>(QStringLiteral("orderPanel"));
    NewStockPanel = NewStockPage->findChild<QWidget *>(QStringLiteral("NewStockPanel"));
    TradeHelpPanel = TradeHelpPage->findChild<QWidget *>(QStringLiteral("TradeHelpPanel"));
    NewsPanel = NewsPage->findChild<QWidget *>(QStringLiteral("NewsPanel"));
    TvSite = TvPage->findChild<QWidget *>(QStringLiteral("TvSite"));

    // Order matters: setupHomePage and setupMarketPages use pages created above, and
    // connectHistoryDates uses the date edits filled in through addWebPage.
    setupDocPage();
    setupHomePage();
    setupMarketPages();
    connectHistoryDates();
    // The page active in the layout until the first showing brings the home page.
    FunTabs->setCurrentWidget(WhatBuyPage);
}

// Lays the report page out as a search bar over a row of a 200-pixel left column and a list area
// that takes the remaining width.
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
    // The class area takes the left column's free height; the my-stock title and the 180-pixel
    // list sit under it.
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

    // Made hidden and never added to a layout here.
    LoadMyStockList = new QPushButton(leftColumn);
    LoadMyStockList->setObjectName(QStringLiteral("LoadMyStockList"));
    LoadMyStockList->hide();

    MyStockListview = new QTreeWidget(leftColumn);
    MyStockListview->setObjectName(QStringLiteral("MyStockListview"));
    MyStockListview->setHeaderLabels({QStringLiteral("股票代码"), QStringLiteral("股票名称")});
    MyStockListview->setColumnWidth(0, 80);
    MyStockListview->setColumnWidth(1, 80);
    WholeCells::fitColumn(MyStockListview, 0, WholeCells::ShortCodes);
    MyStockListview->setRootIsDecorated(false);
    MyStockListview->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several stocks can be selected together with Ctrl or Shift.
    MyStockListview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MyStockListview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MyStockListview->setFixedHeight(180);
    leftLayout->addWidget(MyStockListview);

    DocListArea = new QWidget(DocPage);
    DocListArea->setObjectName(QStringLiteral("DocListArea"));
    plainVBox(DocListArea);
    body->addWidget(DocListArea, 1);

    // The suggestion panel floats over the whole window: the places it is given are in the
    // window's coordinates, the menu bar included.
    StockListPnl = new QFrame(this);
    StockListPnl->setObjectName(QStringLiteral("StockListPnl"));
    StockListPnl->setFrameShape(QFrame::Box);
    StockListPnl->setAutoFillBackground(true);
    // SuggestionPanelWidth wide and 209 high, the height it returns to when unrolled.
    StockListPnl->resize(SuggestionPanelWidth, 209);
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
    // Closing only hides the panel; its list keeps its items.
    connect(close, &QToolButton::clicked, StockListPnl, &QWidget::hide);
    connect(rollUp, &QToolButton::clicked, this, [this, rollUp] {
        // A visible list means rolling up: the list hides, the arrow points down and the height
        // drops to the size hint, which then holds little more than the title row. Otherwise the
        // list returns, the arrow points up and the height goes back to 209.
        const bool rolledUp = StockList->isVisible();
        StockList->setVisible(!rolledUp);
        rollUp->setArrowType(rolledUp ? Qt::DownArrow : Qt::UpArrow);
        StockListPnl->resize(StockListPnl->width(), rolledUp ? StockListPnl->sizeHint().height() : 209);
    });
    StockListPnl->hide();

    // The report browser fills the areas above and hides the suggestion panel at times.
    setupReportBrowser();
}

