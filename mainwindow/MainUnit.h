#pragma once

#include "SkinMessage.h"
#include "SuggestionWidths.h"
#include "ToolGlyphs.h"
#include "charts/ChartHost.h"
#include "service/myFun.h"

#include <QMainWindow>
#include <QPointer>
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class TStockMatchesEvent;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QWebEngineView;
class IndexFeedRequest;
class TAnimateGauge;
class ReportBrowser;
class TIndexReportPage;
class TWhatBuyPage;

// The client's main window: menu bar, tool bar, the pages of FunTabs (switched by commands,
// no tab buttons), the status bar with the index ticker and the network gauge, and the
// floating stock-code suggestion panel.
//
// Extending it:
// - A page is found by name with page("DocPage") and brought to the front with
//   showPage(page). Every page has a vertical layout; the pages that host a docked window
//   (QuotaSite, TdNoticePanel, PaperPanel, WeekNoticePanel, orderPanel, NewStockPanel,
//   TradeHelpPanel, NewsPanel, TvSite, ggsite) have a host panel with an empty vertical
//   layout: dock a window by adding it to that layout (dockInto()).
// - The report page DocPage offers three areas to fill: DocSearchBar (horizontal layout),
//   DocClassArea (the left column above the my-stock list) and DocListArea (the rest).
// - A command is one QAction named after its menu item or tool-bar button (command("N11")).
//   Every command is a row of commandTable() (MainCommands.cpp) with its handler; a command
//   whose handler is nullptr there is disabled. To wire one: declare and implement its handler
//   (e.g. N11Click) and put it in place of the nullptr.
// - Each page's layout and handlers live in a unit of their own: MainPages.cpp (the page
//   control), MainHomePage.cpp, MainServicePages.cpp, MainUnitReports.cpp, MainStatusBar.cpp,
//   MainMarketPages.cpp (the forecast and ranking pages, whose contents are IndexReportPage and
//   WhatBuyPage), DiagnosisPage.cpp (the diagnosis page and the Hong Kong page's opening) and
//   CodeEntry.cpp (the stock-code entry and its suggestion list); MainCommands.cpp builds the
//   menus and tool bar, MainUnit.cpp the window itself and what the chart windows use.
class TMainForm : public QMainWindow, public IChartHost
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    static QString formCaption();

    QWidget *page(const QString &name) const;
    void showPage(QWidget *page);
    QAction *command(const QString &name) const;
    // Puts a window into a host panel so that it fills the panel and follows its size.
    static void dockInto(QWidget *hostPanel, QWidget *window);

    // What the chart windows use of the main window.
    void beginGauge() override;
    void endGauge() override;
    void searchReportsOfStock(const QString &code) override;
    bool marketPageVisible(bool hongKong) const override;
    void codeBoxEntered(QLineEdit *box) override;
    bool suggestionsVisible() const override;
    void hideSuggestions() override;
    void moveSuggestion(bool down) override;
    void takeSuggestion() override;
    void showWarning(const QString &text) override;

    // Start and shut-down.
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();

    // Timers.
    void CMTimerTimer();
    void UserinfotimerTimer();

    // Application-wide events.
    void ApplicationEvents1Exception();

    // Commands, named after their menu items and tool buttons (commandTable() binds them; the
    // captions as the menus and buttons show them).
    void ChangePasswordProcc();       // the password dialog
    void N39Click();                  // N39 "账户信息"
    void N40Click();                  // N40 "修改密码"
    void N41Click();                  // N41 "退出系统"
    void N43Click();                  // N43 "操作手册"
    void N45Click();                  // N45 "理财服务网"
    void N46Click();                  // N46 "软件主页"
    void bsSkinSpeedButton8Click();   // tool button "首页"
    void N4Click();                   // N4 "今日提示"
    void N5Click();                   // N5 "四大报摘"
    void N6Click();                   // N6 "操盘必读"
    void N7Click();                   // N7 "龙虎榜"
    void N8Click();                   // N8 "一周备忘"
    void N9Click();                   // N9 "新股攻略"
    void N23Click();                  // N23 "新闻"
    void N24Click();                  // N24 "财经"
    void N25Click();                  // N25 "科技"
    void N26Click();                  // N26 "娱乐"
    void N27Click();                  // N27 "体育"
    void N47Click();                  // N47 "第一财经(视频)"
    void N48Click();                  // N48 "东方电影(视频)"
    void N38Click();                  // N38 "个人资料设定" (hidden)
    void N44Click();                  // N44 "关于"
    void N29Click();                  // N29 "大盘预测" (menu 核心功能)
    void N3Click();                   // N3 "大盘预测" (menu 入市必读)
    void bsSkinSpeedButton1Click();   // tool button "大盘预测"
    void N30Click();                  // N30 "技术强势股排行"
    void N31Click();                  // N31 "技术弱势股排行"
    void bsSkinSpeedButton3Click();   // tool button "技术强股排行"
    void bsSkinSpeedButton2Click();   // tool button "技术弱股排行"

    // The index forecast and the technical ranking (MainMarketPages.cpp).
    void IndexReportPageShow();
    // Mode "Buy" (any letter case) or anything else for "Sel"; keeps the lists' rows.
    void WhatBuyProcc(const QString &mode);
    // The diagnosis of DiagStockCode on the diagnosis page (DiagnosisPage.cpp).
    void StockHelpProcc();
    void GoStockHQClick();            // "查询": the code box's stock in the chart window
    // The four signal buttons of the diagnosis page.
    void SB1ButtonClick();            // "放牛人诊断"
    void SB2ButtonClick();            // "狙击手诊断"
    void SB3ButtonClick();            // "短刀客诊断"
    void SB4ButtonClick();            // "大富翁诊断"
    void QuotaPageShow();
    void zdzxgChange();               // the my-stocks combo: opens the stock chosen
    void N32Click();                  // N32 "专业诊断"
    void bsSkinSpeedButton5Click();   // tool button "专业诊断"
    void N20Click();                  // N20 "放牛人诊断"
    void N21Click();                  // N21 "狙击手诊断"
    void MACD1Click();                // MACD1 "短刀客诊断"
    void KDJ1Click();                 // KDJ1 "大富翁诊断"
    void ShIndexTextClick();
    void SZIndexTextClick();
    void HS300IndexTextClick();
    // Tool button "港股行情": the Hong Kong page; its chart window, created once, opens HKHK0001.
    void bsSkinSpeedButton7Click();
    // Keys of the application go to the day chart while it can take them.
    bool ApplicationEvents1ShortCut(int key, Qt::KeyboardModifiers modifiers);

    // The stock-code entry (CodeEntry.cpp).
    void WMStockMatches(const TStockMatchesEvent &event);
    void SearchKeyEnter();
    void HqStockCodeEnter();
    void SearchKeyChange(QLineEdit *sender);
    // Enter, Down and Up in the report search box or the diagnosis box (the box given); true
    // when the key was Enter, which the box does not see again.
    bool SearchKeyKeyDown(QLineEdit *box, int key);
    void StockListListBoxClick();
    void StockListListBoxDblClick();

    // The index ticker (MainStatusBar.cpp): one feed request a tick within the hour window (and
    // the first tick at any hour), the next tick armed when the request has ended.
    void UpdateIndexTimerTimer();
    // The request of the running tick, nullptr between ticks.
    IndexFeedRequest *indexFeedRequest() const;

    // Service web pages docked into their pages, one window at a time (WebForm2).
    void TodayNoticeProcc();
    void fourPaperProcc(const QString &id);
    void TradeHelpProcc();
    void WeekNoticeProcc();
    void TradeOrderProcc();
    void NewStockProcc();
    void NewsRssProcc();
    void financeRssProcc();
    void technologyRssProcc();
    void playRssProcc();
    void sportsRssProcc();
    // History dates of the dated pages: the page of the date chosen.
    void bsSkinDateEdit1Change();   // today's notice ("今日提示")
    void bsSkinDateEdit2Change();   // the four papers ("四大报摘")
    void bsSkinDateEdit3Change();   // the week's notes ("一周备忘")
    void bsSkinDateEdit4Change();   // the order list ("龙虎榜")
    void bsSkinDateEdit5Change();   // the new shares ("新股攻略")
    void bsSkinDateEdit6Change();   // the trading help ("操盘必读")
    // The video page plays the playlist at the address.
    void showTvProcc(const QString &address);
    // The modal profile page.
    void editProfileProcc();

    // Home browser: its signal links (true cancels the navigation), its load overlay.
    bool HomeBrowserBeforeNavigate2(const QString &address);
    void HomeBrowserProgressChange(int progress);
    void HomeBrowserDocumentComplete();

    // Report page and my stocks (MainUnitReports.cpp).
    void NewReportProcc();
    void OrganReportProcc();
    void econReportProcc();
    void otherReportProcc();
    void fundReportProcc();
    void StockRankReportProcc();
    void investCommendReportProcc();
    void investGroupReportProcc();
    void industryReportProcc();
    void organAnalyseReportProcc();
    void SearchButtonClick();
    void SetMyStockProcc();
    void bsSkinSpeedButton17Click();  // "管理自选" above the my-stock list
    void LoadMyStockListClick();
    void MyStockListviewClick();
    void DocPageShow();

    // Pages of FunTabs, in their order.
    QStackedWidget *FunTabs = nullptr;
    QWidget *DocPage = nullptr;
    QWidget *QuotaPage = nullptr;
    QWidget *TodayNoticePage = nullptr;
    QWidget *IndexReportPage = nullptr;
    QWidget *PaperPage = nullptr;
    QWidget *WeekNoticePage = nullptr;
    QWidget *orderPage = nullptr;
    QWidget *NewStockPage = nullptr;
    QWidget *TradeHelpPage = nullptr;
    QWidget *NewsPage = nullptr;
    QWidget *TvPage = nullptr;
    QWidget *WhatBuyPage = nullptr;
    QWidget *HomePage = nullptr;
    QWidget *ggpage = nullptr;

    // Host panels of docked windows.
    QWidget *QuotaSite = nullptr;
    QWidget *TdNoticePanel = nullptr;
    QWidget *PaperPanel = nullptr;
    QWidget *WeekNoticePanel = nullptr;
    QWidget *orderPanel = nullptr;
    QWidget *NewStockPanel = nullptr;
    QWidget *TradeHelpPanel = nullptr;
    QWidget *NewsPanel = nullptr;
    QWidget *TvSite = nullptr;
    QWidget *ggsite = nullptr;

    // History dates of the six dated web pages (today at creation).
    QDateEdit *bsSkinDateEdit1 = nullptr;
    QDateEdit *bsSkinDateEdit2 = nullptr;
    QDateEdit *bsSkinDateEdit3 = nullptr;
    QDateEdit *bsSkinDateEdit4 = nullptr;
    QDateEdit *bsSkinDateEdit5 = nullptr;
    QDateEdit *bsSkinDateEdit6 = nullptr;

    QWebEngineView *HomeBrowser = nullptr;
    QLabel *HomeLayer = nullptr;   // covers HomeBrowser until its first page is complete

    // Report page areas and the my-stock list.
    QWidget *DocSearchBar = nullptr;
    QWidget *DocClassArea = nullptr;
    QWidget *DocListArea = nullptr;
    QLineEdit *SearchKey = nullptr;   // created by the report browser; places StockListPnl
    QToolButton *bsSkinSpeedButton17 = nullptr;
    QPushButton *LoadMyStockList = nullptr;
    QTreeWidget *MyStockListview = nullptr;
    ReportBrowser *Reports = nullptr;   // the report browser filling the three areas
    TIndexReportPage *IndexReport = nullptr;   // the forecast page's contents
    TWhatBuyPage *WhatBuy = nullptr;           // the ranking page's contents

    // The diagnosis bar over the chart window of QuotaPage.
    QWidget *Panel23 = nullptr;
    QWidget *Panel24 = nullptr;
    QLabel *Label31 = nullptr;
    QLineEdit *HqStockCode = nullptr;
    QPushButton *GoStockHQ = nullptr;
    QPushButton *SB1Button = nullptr;
    QPushButton *SB2Button = nullptr;
    QPushButton *SB3Button = nullptr;
    QPushButton *SB4Button = nullptr;
    QComboBox *zdzxg = nullptr;

    // Stock-code suggestion panel (floating over the window, hidden until a search fills it).
    QFrame *StockListPnl = nullptr;
    QListWidget *StockList = nullptr;

    // Status bar.
    QLabel *ShIndexText = nullptr;
    QLabel *SZIndexText = nullptr;
    QLabel *HS300IndexText = nullptr;
    QLabel *HSIIndexText = nullptr;
    TAnimateGauge *StatusProcc = nullptr;

    QTimer *CMTimer = nullptr;           // memory trim, from creation
    QTimer *UpdateIndexTimer = nullptr;  // index ticker, after login
    QTimer *Userinfotimer = nullptr;     // account refresh, after login

    TFun MyFuns;
    TSkinMessage Msg;

    // The first showing runs FormShow before the window goes on screen: after a cancelled
    // login the window is never shown.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (TMainForm::*)();
    // One command of the menus or the tool bar (MainCommands.cpp).
    struct Command
    {
        const char16_t *place;     // the menu or tool-bar group that shows it
        const char16_t *name;      // object name of the action (and of its tool button)
        const char16_t *caption;
        Handler handler;           // nullptr: not part of this build, shown disabled
        ToolGlyphs::Glyph glyph = ToolGlyphs::Glyph::Home;   // tool buttons only
        int width = 0;             // tool buttons only
        bool visible = true;
    };
    static const QList<Command> &commandTable();

    void setupMenus();
    void setupToolBar();
    void setupPages();
    void setupStatusBar();
    void setupTimers();
    void setupDocPage();
    void setupReportBrowser();
    void setupHomePage();
    void setupMarketPages();
    void showIndexFeed(const QString &reply);
    void connectHistoryDates();
    void placeStockListPanel();
    void setupDiagnosisPage();
    void setupCodeEntry();
    // Moves the suggestion list directly under a main-window code box.
    void PlaceSuggestionsUnder(const QWidget *box);
    static constexpr int SuggestionPanelWidth = 201;   // the suggestion panel's design width
    // Widens the suggestion panel to its widest line (none: the design width).
    void fitSuggestionPanel(const QString &widest);
    // The advances of the suggestion lines of the market's table in the list's font.
    const QList<int> &suggestionAdvances(bool hongKong);
    void selectSignal(QPushButton *button, const QString &signalName);

    QAction *addCommand(const Command &command);
    QHBoxLayout *addToolGroup(QWidget *toolBar, const QString &name, int width);
    QWidget *addPage(const QString &name, const QString &caption);
    QWidget *addWebPage(const QString &name, const QString &caption, const QString &panelName,
                        QDateEdit **dateEdit, const QString &dateEditName);
    void openHelpPage(const QString &settingKey, const QString &defaultPath);
    void openServicePage(QWidget *page, QWidget *hostPanel, const QString &path);
    void showHistoryDate(QDateEdit *edit, const QString &datedPath);

    bool m_shownOnce = false;
    int m_gaugeDepth = 0;   // nested quote calls that keep the gauge running
    QPointer<IndexFeedRequest> m_indexRequest;
    bool m_indexTickerStarted = false;   // the first tick after the login has sent its request
    quint64 m_shownMatches = 0;   // number of the search whose result the list shows
    SuggestionWidths m_codeTableWidths;     // of CodeTable's lines
    SuggestionWidths m_hkCodeTableWidths;   // of HKCodeTable's lines
};

// The main window (created first at start-up, kept for the run).
extern TMainForm *MainForm;

// State shared by the main window's handlers.
extern bool LoggedIn;                 // the login succeeded
extern QString DiagStockCode;         // stock the next opening of the diagnosis page shows
extern QString IndexOpinion;          // opinion filter of the index forecast
extern QString RankMode;              // ranking mode, "Buy" or "Sel"
extern QPointer<QLineEdit> FocusedCodeEdit;   // the code edit that the suggestion list fills
