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
//   WhatBuyPage).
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
    void CmdButton54Click();

    // Timers.
    void CMTimerTimer();
    void UserinfotimerTimer();

    // Application-wide events.
    void ApplicationEvents1Exception();

    // Commands.
    void ChangePasswordProcc();
    void N39Click();
    void N40Click();
    void N41Click();
    void N43Click();
    void N45Click();
    void N46Click();
    void bsSkinSpeedButton8Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void N23Click();
    void N24Click();
    void N25Click();
    void N26Click();
    void N27Click();
    void N47Click();
    void N48Click();
    void N38Click();
    void N44Click();
    void N29Click();
    void N3Click();
    void bsSkinSpeedButton1Click();
    void N30Click();
    void N31Click();
    void bsSkinSpeedButton3Click();
    void bsSkinSpeedButton2Click();

    // The index forecast and the technical ranking (MainMarketPages.cpp).
    void IndexReportPageShow();
    // Mode "Buy" (any letter case) or anything else for "Sel"; keeps the lists' rows.
    void WhatBuyProcc(const QString &mode);
    // The diagnosis of DiagStockCode on the diagnosis page (DiagnosisPage.cpp).
    void StockHelpProcc();
    void GoStockHQClick();
    void SB1ButtonClick();
    void SB2ButtonClick();
    void SB3ButtonClick();
    void SB4ButtonClick();
    void QuotaPageShow();
    void zdzxgChange();
    void N32Click();
    void bsSkinSpeedButton5Click();
    void N20Click();
    void N21Click();
    void MACD1Click();
    void KDJ1Click();
    void ShIndexTextClick();
    void SZIndexTextClick();
    void HS300IndexTextClick();
    // The Hong Kong page: its chart window, created once, opens HKHK0001.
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
    // History dates of the dated pages.
    void bsSkinDateEdit1Change();
    void bsSkinDateEdit2Change();
    void bsSkinDateEdit3Change();
    void bsSkinDateEdit4Change();
    void bsSkinDateEdit5Change();
    void bsSkinDateEdit6Change();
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
    void bsSkinSpeedButton17Click();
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

    QTimer *CMTimer = nullptr;           // memory trim, 10000 ms, from creation
    QTimer *UpdateIndexTimer = nullptr;  // index ticker, 5000 ms, after login
    QTimer *Userinfotimer = nullptr;     // account refresh, 60000 ms, after login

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
