#pragma once

// The chart window: a stock's day chart with its header row, the right panel, and the
// window's commands. Both markets use it, each with its own market description.

#include "charts/DayChartState.h"
#include "charts/MarketDescription.h"
#include "charts/QuoteSnapshot.h"
#include "charts/Canvas.h"

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QMenuBar;
class QStackedWidget;
class QTimer;
class TDayChartGrid;
class THeaderGrid;
class TRatingChart;
class TTickChart;
class TVertLine;

class TDrawStockForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::array<float, 14> HeaderWidthFactors{4.5f, 5.5f, 2.5f, 3.5f, 2.5f, 3.5f, 2.5f,
                                                               3.5f, 2.5f, 3.5f, 2.5f, 3.5f, 4.5f, 3.5f};

    explicit TDrawStockForm(const TMarketDescription &market = ShanghaiShenzhenMarket(),
                            QWidget *parent = nullptr);
    // Whether the window and the main window's page of its market show.
    bool PageShows() const;
    ~TDrawStockForm() override;

    // The shown stock, its indicators and the view (FCode, FStockName, FSignalName, ...).
    TDayChartState &State() { return m_state; }
    const TDayChartState &State() const { return m_state; }

    // Opens the stock: its day file is read and shown, and a cache of it that contradicts the
    // service may be reloaded once more, also when it is the stock already shown.
    void LoadStock(const QString &code);
    // The chart keys: Qt key codes; Ctrl alone or no modifier, as the main window forwards them.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x);
    void FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x);

    int VisibleBars() const { return m_state.VisibleBars(); }
    void SetFirst(int age);
    void SetCursor(int age);
    void SetBarWidth(int width);
    int XToBar(int x) const { return m_state.XToBar(x); }
    int BarToX(int age) const { return m_state.BarToX(age); }
    void MoveCursorLine();
    void ShowHeaderValues(int age);

    void GRIDDrawCell(TCanvas &canvas, int ACol, int ARow, const QRect &rect);
    void HeaderDrawCell(TCanvas &canvas, int ACol, const QRect &rect);

    // Menu handlers, named after their items (the captions as the menu shows them).
    void miLeftOneClick();     // miLeftOne "往左1笔(LEFT)"
    void miRightOneClick();    // miRightOne "往右1笔(RIGHT)"
    void miPageFirstClick();   // miPageFirst "当页第一笔(HOME)"
    void miPageLastClick();    // miPageLast "当页最后一笔(END)"
    void miQuickLeftClick();   // miQuickLeft "往左1/8页(CTRL+LEFTl)"
    void miQuickRightClick();  // miQuickRight "往右1/8页(CTRL+RIGHT)"
    void miFirstClick();       // miFirst "该股第一笔(CTRL+HOME)"
    void miLastClick();        // miLast "当股最后一笔(CTRL+END)"
    void N5Click();            // N5 "放大(＋)": wider bars
    void N6Click();            // N6 "缩小(－)": narrower bars
    // Every display setting of the menu (mi100 "显示平均线", mi101 "显示时间坐标", N4
    // "显示背景坐标线", miShowKLineHighLow "K线高低价标示", N12 "以底线显示小数"): the setting
    // that the item's tag names takes the item's check state.
    void mi100Click(QAction *item);
    void N11Click();           // N11 "更新画面": the chart drawn again

    TVertLine *VertLine() const { return FVertLine.get(); }

    // ---- Quote box, minute chart and refresh ----

    const TMarketDescription &Market() const { return m_market; }
    // Increased by every stock switch: a service reply for an older generation is dropped.
    quint64 Generation() const { return m_generation; }

    // Fetches the quote and the shown page's data (day or minute records) and shows them;
    // only while the window shows. Asked for during a refresh's wait, it runs once after it.
    // Lets a day reply that cannot be read reach the caller (as Error).
    void RefreshTimerTimer();
    virtual void KShowClick();    // the label "K线图": the day chart's page
    virtual void TkShowClick();   // the label "分时图": the minute chart's page
    void TabSheet2Show();         // the minute chart's page ("分时图") shows: a refresh
    // The read-out of the minute chart over the record the cursor snapped to.
    void ChartTool1Change(int ValueIndex, double YValue);
    // Opens the company-file page `tag` (1 to 16) of the shown stock.
    void Label3Click(int tag);
    // Lists the reports of the shown stock.
    void rpchartClick();
    // The quote box from FQuote.
    void ShowQuote();
    // The quote box's title: the code and the name in brackets. A name too long for the box is
    // cut at its end, so that the code and both brackets always show.
    void SetStockTitle(const QString &code, const QString &name);
    // The trade list (Hong Kong) shows the last ten minute records held.
    void ShowLatestTrades();

    TQuoteSnapshot FQuote;

    QLabel *TkShow = nullptr;        // "分时图"
    QLabel *KShow = nullptr;         // "K线图"
    QLabel *StockNameText = nullptr;
    QLabel *TechFlagStr = nullptr;
    QLabel *xjCaption = nullptr;
    QLabel *jkCaption = nullptr;
    QLabel *zdCaption = nullptr;
    QLabel *zfCaption = nullptr;
    QLabel *zlCaption = nullptr;
    QLabel *zgCaption = nullptr;
    QLabel *zuidCaption = nullptr;
    QLabel *m1Caption = nullptr;
    QLabel *mai1Caption = nullptr;
    QList<QLabel *> CompanyFileLabels;   // Tag 1 to 16, in that order
    TRatingChart *rpchart = nullptr;
    TTickChart *TickChart = nullptr;
    QPlainTextEdit *mbcj = nullptr;      // the trade list; only in a market that has one

    // Components.
    QStackedWidget *QuotaPage = nullptr;
    QWidget *TabSheet1 = nullptr;   // "K线图"
    QWidget *TabSheet2 = nullptr;   // "分时图"
    TDayChartGrid *GRID = nullptr;
    THeaderGrid *Header = nullptr;
    QWidget *Panel2 = nullptr;      // the right panel
    QWidget *Panel1 = nullptr;      // quote box
    QWidget *Panel4 = nullptr;      // buy/hold/sell chart
    QWidget *Panel3 = nullptr;      // company-file links
    QTimer *RefreshTimer = nullptr;

    // The commands; the menu bar is never shown.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *miSizing = nullptr;
    QMenu *N2 = nullptr;
    QMenu *N8 = nullptr;
    QMenu *N1 = nullptr;
    QAction *N5 = nullptr;
    QAction *N6 = nullptr;
    QAction *miLeftOne = nullptr;
    QAction *miRightOne = nullptr;
    QAction *miPageFirst = nullptr;
    QAction *miPageLast = nullptr;
    QAction *miQuickLeft = nullptr;
    QAction *miQuickRight = nullptr;
    QAction *miFirst = nullptr;
    QAction *miLast = nullptr;
    QAction *mi100 = nullptr;
    QAction *mi101 = nullptr;
    QAction *N4 = nullptr;
    QAction *miShowKLineHighLow = nullptr;
    QAction *N12 = nullptr;
    QAction *N11 = nullptr;

protected:
    // The path of the company-file page `tag` on the service host.
    virtual QString CompanyFilePath(int tag) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void FormCreate(const TMarketDescription &market);
    void FormResize();
    void CreateComponents();
    void CreateMenu();
    QAction *AddItem(QMenu *menu, const QString &caption, void (TDrawStockForm::*handler)());
    QAction *AddSetting(QMenu *menu, const QString &caption, int tag);

    void CreateQuoteComponents();
    void RefreshOnce();
    // Reads and shows the code's day file (a switch to the code when it is another one); the
    // reloads are armed again only when the code changes.
    void ShowDayFile(const QString &code);

    TDayChartState m_state;
    std::unique_ptr<TVertLine> FVertLine;
    const TMarketDescription &m_market;
    quint64 m_generation = 0;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

// The one Shanghai/Shenzhen chart window, once the main window has created it.
extern TDrawStockForm *DrawStockForm;
