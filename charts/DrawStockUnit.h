#pragma once

// The chart window: a stock's day chart with its header row, the right panel, and the
// window's commands. Both markets use it, each with its own market description.

#include "charts/DayChartState.h"
#include "charts/MarketDescription.h"
#include "charts/Canvas.h"

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTimer;
class TDayChartGrid;
class THeaderGrid;
class TVertLine;

class TDrawStockForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::array<float, 14> HeaderWidthFactors{4.5f, 5.5f, 2.5f, 3.5f, 2.5f, 3.5f, 2.5f,
                                                               3.5f, 2.5f, 3.5f, 2.5f, 3.5f, 4.5f, 3.5f};

    explicit TDrawStockForm(const TMarketDescription &market = ShanghaiShenzhenMarket(),
                            QWidget *parent = nullptr);
    ~TDrawStockForm() override;

    // The shown stock, its indicators and the view (FCode, FStockName, FSignalName, ...).
    TDayChartState &State() { return m_state; }
    const TDayChartState &State() const { return m_state; }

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

    // Menu handlers.
    void miLeftOneClick();
    void miRightOneClick();
    void miPageFirstClick();
    void miPageLastClick();
    void miQuickLeftClick();
    void miQuickRightClick();
    void miFirstClick();
    void miLastClick();
    void N5Click();
    void N6Click();
    void mi100Click(QAction *item);
    void N11Click();

    TVertLine *VertLine() const { return FVertLine.get(); }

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
    bool eventFilter(QObject *watched, QEvent *event) override;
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

    TDayChartState m_state;
    std::unique_ptr<TVertLine> FVertLine;
};

// The one Shanghai/Shenzhen chart window, once the main window has created it.
extern TDrawStockForm *DrawStockForm;
