/*
 * Runs one market's chart window: a day-chart page and a minute-chart page in a stacked widget,
 * beside a right-hand column holding the quote box, the rating chart or trade list, and the
 * company-file links. All bar navigation lives in m_state (a TDayChartState); keys, clicks and the
 * hidden menu's actions all end in SetCursor, SetFirst or SetBarWidth, which ask the state what
 * changed and only then move the cursor line, rewrite header cells or invalidate the grid.
 * RefreshTimerTimer, driven by the timer for markets that refresh by it, loads the quote and then
 * the shown page's day or minute data. LoadStock is an opening of a stock and arms the cache
 * reloads, while ShowDayFile alone is a plain re-read.
 */
#include "charts/DrawStockUnit.h"

#include "charts/ChartHost.h"
#include "charts/DayChartGrid.h"
#include "charts/DayChartPainter.h"
#include "charts/HeaderGrid.h"
#include "charts/QuoteLoaders.h"
#include "charts/QuoteRows.h"
#include "charts/QuoteTexts.h"
#include "charts/RatingChart.h"
#include "charts/TickChart.h"
#include "charts/VertLine.h"
#include "charts/fUtils.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/WebFormUnit.h"
#include "platform/Error.h"
#include "service/ServiceHost.h"

#include <algorithm>
#include <cmath>

// The one chart window the rest of the program reaches; the destructor clears it only while it
// still names the window being destroyed.
TDrawStockForm *DrawStockForm = nullptr;

namespace {

// Cell 0 holds the stock name, even cells 2 to 12 the captions set in FormCreate, and odd cells 1
// to 13 the values written by ShowHeaderValues.
constexpr int HeaderColumns = 14;
// Grid column 1 is the price scale; column 0 takes the rest of the width and becomes the state's
// PaneWidth.
constexpr int ScaleColumnWidth = 50;
// Grid row 0 holds the header; FormResize splits the remaining height 12:6:6 over rows 1 to 3.
constexpr int HeaderRowHeight = 24;

QWidget *blackPanel(QWidget *parent, const QString &name)
{
    // Without autoFillBackground the palette's Window colour would never be painted and the panel
    // would not show black.
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
    return panel;
}

// Runs a handler of the user's; an error it lets through ends it without a message, as the
// application's own handling does.
template<typename Handler>
bool DroppingErrors(Handler handler)
{
    // Returns true in every case so that eventFilter can return its result directly as "event
    // consumed".
    try {
        handler();
    } catch (const Error &) {
    }
    return true;
}

QLabel *PlacedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

void SetTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A label that reads as a button: coloured text on dark green, centred, hand cursor.
void MakeLink(QLabel *label, TColor text)
{
    // The dark green Window colour only shows because the label fills its own background.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ColorFromTColor(0x00003300));
    palette.setColor(QPalette::WindowText, ColorFromTColor(text));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    label->setFont(font);
}

QFrame *GreenFrame(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    // The selector names the frame's own object name, so the border rule stays on this frame and
    // reaches no other QFrame beneath it.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #008000; background: transparent; }").arg(name));
    // Clicks inside the frame's rectangle go to the widgets under it rather than stopping at the
    // frame.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

} // namespace

TDrawStockForm::TDrawStockForm(const TMarketDescription &market, QWidget *parent)
    : QWidget(parent)
    , m_market(market)
{
    setObjectName(QStringLiteral("DrawStock"));
    setWindowTitle(QStringLiteral("DrawStock"));
    // The order matters: CreateQuoteComponents needs Panel1, Panel3, Panel4 and TabSheet2 from
    // CreateComponents, and FormCreate opens the first stock, which clears TickChart and writes to
    // the header, so every widget must exist before it runs.
    CreateComponents();
    CreateQuoteComponents();
    CreateMenu();
    FormCreate(market);
    // The timer starts only once the first stock has been loaded.
    if (market.RefreshesByTimer)
        RefreshTimer->start();
}

TDrawStockForm::~TDrawStockForm()
{
    if (DrawStockForm == this)
        DrawStockForm = nullptr;
    // The line is released here, while GRID, the widget it was created on, still exists.
    FreeAndNilObj(FVertLine);
}

void TDrawStockForm::CreateComponents()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setMinimumSize(120, 200);
    // Strong focus lets the window take focus by click or tab, so keyPressEvent receives the chart
    // keys.
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QuotaPage = new QStackedWidget(this);
    QuotaPage->setObjectName(QStringLiteral("QuotaPage"));
    // Mouse events the pages leave unhandled do not travel up to this window's mousePressEvent,
    // which would otherwise move the day cursor from a click on the minute page.
    QuotaPage->setAttribute(Qt::WA_NoMousePropagation);
    TabSheet1 = blackPanel(QuotaPage, QStringLiteral("TabSheet1"));
    TabSheet1->setWindowTitle(QStringLiteral("K线图"));
    TabSheet2 = blackPanel(QuotaPage, QStringLiteral("TabSheet2"));
    TabSheet2->setWindowTitle(QStringLiteral("分时图"));
    QuotaPage->addWidget(TabSheet1);
    QuotaPage->addWidget(TabSheet2);
    // Through the filter, TabSheet1's resizes lay out the grid and its presses set the cursor.
    TabSheet1->installEventFilter(this);

    GRID = new TDayChartGrid(TabSheet1);
    GRID->setObjectName(QStringLiteral("GRID"));
    // Every cell paint goes through GRIDDrawCell, which builds a painter over the current m_state.
    GRID->OnDrawCell = [this](TCanvas &canvas, int col, int row, const QRect &rect) {
        GRIDDrawCell(canvas, col, row, rect);
    };
    // After every paint one line stands at the cursor, also when a scroll moved the view
    // under a cursor that stayed.
    GRID->OnPanesPainted = [this] {
        if (FVertLine && FVertLine->Visible)
            FVertLine->PlaceOnFreshPicture(BarToX(m_state.FCursor));
    };
    Header = new THeaderGrid(HeaderColumns, TabSheet1);
    Header->setObjectName(QStringLiteral("Header"));
    Header->setFont(QFont(QStringLiteral("宋体")));
    Header->OnDrawCell = [this](TCanvas &canvas, int col, const QRect &rect) { HeaderDrawCell(canvas, col, rect); };
    Header->raise();

    Panel2 = blackPanel(this, QStringLiteral("Panel2"));
    Panel2->setFixedWidth(204);
    // As with QuotaPage, clicks in the right-hand column do not reach mousePressEvent and so
    // cannot move the chart cursor.
    Panel2->setAttribute(Qt::WA_NoMousePropagation);
    auto *right = new QVBoxLayout(Panel2);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    Panel1 = blackPanel(Panel2, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(228);
    Panel4 = blackPanel(Panel2, QStringLiteral("Panel4"));
    Panel4->setFixedHeight(160);
    Panel3 = blackPanel(Panel2, QStringLiteral("Panel3"));
    right->addWidget(Panel1);
    right->addWidget(Panel4);
    // Panel1 and Panel4 keep fixed heights; Panel3, with stretch 1, takes whatever height is left.
    right->addWidget(Panel3, 1);

    layout->addWidget(QuotaPage, 1);
    layout->addWidget(Panel2);

    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    // A refresh every 20000 ms, that is every 20 seconds.
    RefreshTimer->setInterval(20000);
    // RefreshTimerTimer stops the timer before it starts work, so an Error dropped here leaves the
    // timer stopped until something starts it again.
    connect(RefreshTimer, &QTimer::timeout, this, [this] { DroppingErrors([this] { RefreshTimerTimer(); }); });
}

QAction *TDrawStockForm::AddItem(QMenu *menu, const QString &caption, void (TDrawStockForm::*handler)())
{
    QAction *item = menu->addAction(caption);
    connect(item, &QAction::triggered, this, handler);
    return item;
}

QAction *TDrawStockForm::AddSetting(QMenu *menu, const QString &caption, int tag)
{
    QAction *item = menu->addAction(caption);
    item->setCheckable(true);
    // Every setting starts checked; mi100Click reads the state only after the trigger has inverted
    // it.
    item->setChecked(true);
    item->setData(tag);
    // Triggering a checkable item inverts its checked state before the handler runs.
    connect(item, &QAction::triggered, this, [this, item] { mi100Click(item); });
    return item;
}

void TDrawStockForm::CreateMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    // The menu bar is never shown: its actions serve as the commands FormKeyDown triggers, so keys
    // and menu items share one path.
    MainMenu1->hide();

    miSizing = MainMenu1->addMenu(QStringLiteral("缩放"));
    N5 = AddItem(miSizing, QStringLiteral("放大(＋)"), &TDrawStockForm::N5Click);
    N6 = AddItem(miSizing, QStringLiteral("缩小(－)"), &TDrawStockForm::N6Click);

    N2 = MainMenu1->addMenu(QStringLiteral("移动"));
    miLeftOne = AddItem(N2, QStringLiteral("往左1笔(LEFT)"), &TDrawStockForm::miLeftOneClick);
    miRightOne = AddItem(N2, QStringLiteral("往右1笔(RIGHT)"), &TDrawStockForm::miRightOneClick);
    N2->addSeparator();
    miPageFirst = AddItem(N2, QStringLiteral("当页第一笔(HOME)"), &TDrawStockForm::miPageFirstClick);
    miPageLast = AddItem(N2, QStringLiteral("当页最后一笔(END)"), &TDrawStockForm::miPageLastClick);

    N8 = MainMenu1->addMenu(QStringLiteral("快速移动"));
    miQuickLeft = AddItem(N8, QStringLiteral("往左1/8页(CTRL+LEFTl)"), &TDrawStockForm::miQuickLeftClick);
    miQuickRight = AddItem(N8, QStringLiteral("往右1/8页(CTRL+RIGHT)"), &TDrawStockForm::miQuickRightClick);
    N8->addSeparator();
    miFirst = AddItem(N8, QStringLiteral("该股第一笔(CTRL+HOME)"), &TDrawStockForm::miFirstClick);
    miLast = AddItem(N8, QStringLiteral("当股最后一笔(CTRL+END)"), &TDrawStockForm::miLastClick);

    N1 = MainMenu1->addMenu(QStringLiteral("设定"));
    // The tags 100 to 104 are the values mi100Click switches on.
    mi100 = AddSetting(N1, QStringLiteral("显示平均线"), 100);
    mi101 = AddSetting(N1, QStringLiteral("显示时间坐标"), 101);
    N4 = AddSetting(N1, QStringLiteral("显示背景坐标线"), 102);
    N1->addSeparator();
    miShowKLineHighLow = AddSetting(N1, QStringLiteral("K线高低价标示"), 104);
    N12 = AddSetting(N1, QStringLiteral("以底线显示小数"), 103);
    N1->addSeparator();
    N11 = AddItem(N1, QStringLiteral("更新画面"), &TDrawStockForm::N11Click);
}

void TDrawStockForm::FormCreate(const TMarketDescription &market)
{
    QuotaPage->setCurrentIndex(0);
    // Starts true, matching N12's checked state.
    DecimalUnderline = true;
    // Must exist before LoadStock, because ShowDayFile calls MoveCursorLine, which dereferences
    // FVertLine.
    FVertLine = std::make_unique<TVertLine>(GRID);
    m_state.FFirst = 0;
    m_state.FCursor = 0;
    m_state.FBarWidth = market.InitialBarWidth;
    m_state.FPeriod = QStringLiteral("day");
    m_state.FStockName = market.InitialStockName;
    // The state's LoadStock throws Error when the day file cannot be read; if it does, the
    // captions below are not set.
    LoadStock(market.FirstCode);
    Header->SetCell(2, QStringLiteral(" 开盘"));
    Header->SetCell(4, QStringLiteral("最高"));
    Header->SetCell(6, QStringLiteral("最低"));
    Header->SetCell(8, QStringLiteral("收盘"));
    Header->SetCell(10, QStringLiteral("涨跌"));
    Header->Cells[12] = QStringLiteral("成交(万)");
}

void TDrawStockForm::FormResize()
{
    GRID->setGeometry(TabSheet1->rect());
    GRID->ColWidths[1] = ScaleColumnWidth;
    GRID->ColWidths[0] = GRID->width() - ScaleColumnWidth;
    // Example: a grid 510 high gives u = 486 / 24 = 20.25, so rows of 243, 122 and 122 (121.5
    // rounds half to even, giving 122), a total of 487; the rounded rows can therefore differ by a
    // pixel from the space they share.
    const float u = float(GRID->height() - HeaderRowHeight) / 24.0f;
    GRID->RowHeights[0] = HeaderRowHeight;
    GRID->RowHeights[1] = RoundHalfEven(12 * u);
    GRID->RowHeights[2] = RoundHalfEven(6 * u);
    GRID->RowHeights[3] = RoundHalfEven(6 * u);
    GRID->Invalidate();
    // PaneWidth decides how many bars fit; the max keeps it at 0 when the grid is narrower than
    // the 50-pixel scale column.
    m_state.PaneWidth = std::max(0, GRID->ColWidths[0]);

    // The header sits one pixel inside grid cell (0,0) on every side.
    const QRect cell = GRID->CellRect(0, 0).adjusted(1, 1, -1, -1);
    Header->setGeometry(cell);
    const int fontHeight = Header->height() - 1;
    for (int i = 0; i < HeaderColumns; ++i)
        Header->ColWidths[i] = RoundHalfEven(fontHeight * (double(HeaderWidthFactors[i]) - 1.2));
    Header->update();

    // Lays the view out again around the cursor for the new width. Before the first stock is
    // open there is no view to lay out, and the width stays.
    if (FVertLine && FVertLine->Visible && m_state.FData) {
        const int width = m_state.FBarWidth;
        // Storing -1 first makes the unchanged width count as a change, so SetBarWidth lays the
        // view out again for the new PaneWidth, moves the line and repaints.
        m_state.FBarWidth = -1;
        SetBarWidth(width);
    }
}

void TDrawStockForm::LoadStock(const QString &code)
{
    // Opening the stock shown again is how a user asks for it anew: a cache that still
    // contradicts the service gets one more reload, as at the first opening.
    m_state.ArmReloads();
    // Reloads are armed before the file is read, so the loaders triggered by this opening can take
    // them.
    ShowDayFile(code);
}

void TDrawStockForm::ShowDayFile(const QString &code)
{
    // Switched before the day file is read, which may fail: the previous stock's quote and
    // minutes go, and its replies are dropped, whatever the file holds.
    if (m_state.SwitchTo(code)) {
        ++m_generation;
        // Nothing of the previous stock's quote and minutes stays to be shown or reckoned with
        // (the minute chart's lines, the read-out's changes, the trade list) while the new
        // one's have not come.
        FQuote = TQuoteSnapshot();
        TickChart->Clear();
        // SwitchTo has already dropped FTicks, so this empties the trade list.
        ShowLatestTrades();
    }
    // An unreadable file throws Error here; the switch has already been made, and the header,
    // cursor line and grid below are left as they were.
    m_state.LoadStock(code);
    Header->SetCell(0, m_state.FStockName);
    MoveCursorLine();
    ShowHeaderValues(m_state.FCursor);
    GRID->Invalidate();
}

void TDrawStockForm::SetFirst(int age)
{
    if (m_state.SetFirst(age))
        GRID->Invalidate();
}

void TDrawStockForm::SetCursor(int age)
{
    // A cursor move can scroll the view as well, and the two are repainted independently.
    const TDayChartState::CursorChange change = m_state.SetCursor(age);
    if (change.scrolled)
        GRID->Invalidate();
    if (change.moved) {
        MoveCursorLine();
        ShowHeaderValues(m_state.FCursor);
    }
}

void TDrawStockForm::SetBarWidth(int width)
{
    // When neither the width nor the view changed, nothing is repainted.
    if (!m_state.SetBarWidth(width))
        return;
    MoveCursorLine();
    ShowHeaderValues(m_state.FCursor);
    GRID->Invalidate();
}

void TDrawStockForm::MoveCursorLine()
{
    FVertLine->SetX(BarToX(m_state.FCursor));
}

void TDrawStockForm::ShowHeaderValues(int age)
{
    // Until a stock has been opened there is no record to show, and the header keeps its captions.
    if (!m_state.FData)
        return;
    const TDayChartState::HeaderValues values = m_state.ShowHeaderValues(age);
    // Only the cells whose text changed are repainted.
    Header->SetCell(1, values.date);
    Header->SetCell(3, values.open);
    Header->SetCell(5, values.high);
    Header->SetCell(7, values.low);
    Header->SetCell(9, values.close);
    Header->SetCell(11, values.change);
    Header->SetCell(13, values.volume);
}

void TDrawStockForm::GRIDDrawCell(TCanvas &canvas, int ACol, int ARow, const QRect &rect)
{
    // The high/low marking is read from the menu item on every paint, which is why mi100Click
    // stores nothing for tag 104.
    TDayChartPainter painter(m_state, miShowKLineHighLow->isChecked());
    painter.GRIDDrawCell(canvas, ACol, ARow, rect);
}

void TDrawStockForm::HeaderDrawCell(TCanvas &canvas, int ACol, const QRect &rect)
{
    canvas.Font.Height = 12;
    // Centred both ways (alignment 2 across, 1 down; 2 down would sit the text on the bottom).
    TTextRectInfo info = MakeTextRectInfo(rect, Header->Cells.at(ACol), clWhite, clBlack, 2, 1, false);
    if (ACol == 0) {
        info.FontColor = clYellow;
        // A centred name wider than its cell would lose both ends: it is cut at its end instead.
        const QString font = TextFonts[IsDoubleByteText(info.Text) ? 0 : 1];
        info.Text = QFontMetrics(FontForHeight(font, canvas.Font.Height))
                        .elidedText(info.Text, Qt::ElideRight, RectWidth(info.Rect));
    } else if (ACol == 1) {
        info.FontColor = clWhite;
    } else if (ACol == 11) {
        // The sign decides the colour: "-0.35" draws aqua, "+0.35" red, and text with neither sign
        // white; '-' is checked first.
        if (info.Text.contains(QLatin1Char('-')))
            info.FontColor = clAqua;
        else if (info.Text.contains(QLatin1Char('+')))
            info.FontColor = clRed;
        else
            info.FontColor = clWhite;
    } else if (ACol % 2 == 0) {
        info.FontColor = clSilver;
    } else {
        info.FontColor = clFuchsia;
    }
    if (ACol == 1)
        info.HAlign = m_state.FCursor > -1 ? 1 : 2;
    else if (ACol == 11 || ACol == 13)
        info.HAlign = 0;
    DrawCellText(canvas, info.Rect, info.Text, info.FontColor, info.BrushColor, info.HAlign, info.VAlign,
                 info.Transparent);
}

void TDrawStockForm::miLeftOneClick()
{
    // A larger age is an older bar, one position to the left; any upper bound is left to
    // m_state.SetCursor.
    SetCursor(m_state.FCursor + 1);
}

void TDrawStockForm::miRightOneClick()
{
    // Stops at age 0, the newest record, so this key never walks into the empty positions to its
    // right.
    if (m_state.FCursor > 0)
        SetCursor(m_state.FCursor - 1);
}

void TDrawStockForm::miPageFirstClick()
{
    // The leftmost visible bar has age FFirst + V − 1; for example, with FFirst 0 and 80 visible
    // bars the cursor goes to age 79.
    SetCursor(VisibleBars() + m_state.FFirst - 1);
}

void TDrawStockForm::miPageLastClick()
{
    // The rightmost visible age is FFirst; when the view is scrolled into empty positions (FFirst
    // below 0), the cursor goes to the newest record, age 0.
    SetCursor(std::max(0, m_state.FFirst));
}

void TDrawStockForm::miQuickLeftClick()
{
    // The step is an eighth of the view: 80 visible bars give 10, and fewer than 8 give 0, so the
    // cursor does not move.
    SetCursor(m_state.FCursor + VisibleBars() / 8);
}

void TDrawStockForm::miQuickRightClick()
{
    const int step = VisibleBars() / 8;
    // Moves only while the result stays above 0: from 12 with a step of 10 the cursor reaches 2,
    // but from 10 it stays put rather than landing on 0.
    if (m_state.FCursor - step > 0)
        SetCursor(m_state.FCursor - step);
}

void TDrawStockForm::miFirstClick()
{
    // Without a stock, Count() would give a view and cursor of nonsense ages.
    if (!m_state.FData)
        return;
    // Puts the oldest record at the left edge: 500 records and 80 visible bars give FFirst 420,
    // whose leftmost age is 499, the age the cursor then takes.
    SetFirst(m_state.Count() - VisibleBars());
    SetCursor(m_state.Count() - 1);
}

void TDrawStockForm::miLastClick()
{
    // The newest record goes to the right edge and the cursor onto it.
    SetFirst(0);
    SetCursor(0);
}

void TDrawStockForm::N5Click()
{
    // Zooming goes in steps of 2 pixels per bar.
    SetBarWidth(m_state.FBarWidth + 2);
}

void TDrawStockForm::N6Click()
{
    SetBarWidth(m_state.FBarWidth - 2);
}

void TDrawStockForm::mi100Click(QAction *item)
{
    const bool checked = item->isChecked();
    switch (item->data().toInt()) {
    case 100: ShowAverage = checked; break;
    case 101: ShowTimeAxis = checked; break;
    case 102: ShowGrid = checked; break;
    case 103: DecimalUnderline = checked; break;
    // Tag 104 needs nothing stored; the item's check state is the setting.
    default: break;   // 104: the price pane reads the item itself
    }
    GRID->Invalidate();
    Header->update();   // the decimal style may have changed
    // The header's value texts are rebuilt so that a changed decimal style shows at once.
    ShowHeaderValues(m_state.FCursor);
}

void TDrawStockForm::N11Click()
{
    GRID->Invalidate();
}

void TDrawStockForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The keypad is not a shift state: its + and - count like the main keyboard's.
    shift &= ~Qt::KeypadModifier;
    // Only exact combinations count: Shift+Left, or Ctrl+Shift+Left, does nothing.
    if (shift == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_End: miLast->trigger(); break;
        case Qt::Key_Home: miFirst->trigger(); break;
        case Qt::Key_Left: miQuickLeft->trigger(); break;
        case Qt::Key_Right: miQuickRight->trigger(); break;
        default: break;
        }
    } else if (shift == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_End: miPageLast->trigger(); break;
        case Qt::Key_Home: miPageFirst->trigger(); break;
        case Qt::Key_Left: miLeftOne->trigger(); break;
        case Qt::Key_Right: miRightOne->trigger(); break;
        // Up and Down zoom rather than move.
        case Qt::Key_Up:
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            SetBarWidth(m_state.FBarWidth + 2);
            break;
        case Qt::Key_Down:
        case Qt::Key_Minus:
            SetBarWidth(m_state.FBarWidth - 2);
            break;
        default: break;
        }
    }
}

void TDrawStockForm::FormMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x)
{
    // Only a plain left press moves the cursor; XToBar turns the pane's x into an age, which may
    // be negative to the right of the newest record.
    if (buttons == Qt::LeftButton && modifiers == Qt::NoModifier)
        SetCursor(XToBar(x));
}

void TDrawStockForm::FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x)
{
    if (buttons == Qt::LeftButton && modifiers == Qt::NoModifier)
        SetCursor(XToBar(x));
}

bool TDrawStockForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TabSheet1) {
        switch (event->type()) {
        case QEvent::Resize:
            FormResize();
            break;
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The x is in TabSheet1's coordinates, which match GRID's, since FormResize makes GRID
            // fill TabSheet1 from its origin.
            FormMouseDown(mouse->buttons(), mouse->modifiers(), int(mouse->position().x()));
            // The press is consumed here and goes no further.
            return true;
        }
        case QEvent::MouseMove:
            return true;   // dragging over the day page does not move the cursor
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // DroppingErrors answers true, so releases on the page switches and the links are
        // consumed.
        if (watched == TkShow)
            return DroppingErrors([this] { TkShowClick(); });
        if (watched == KShow)
            return DroppingErrors([this] { KShowClick(); });
        // A watched object that is not a label casts to null and gives -1, and so is no link.
        const qsizetype link = CompanyFileLabels.indexOf(qobject_cast<QLabel *>(watched));
        // List index 0 to 15 becomes tag 1 to 16.
        if (link >= 0)
            return DroppingErrors([this, link] { Label3Click(int(link) + 1); });
    }
    return QWidget::eventFilter(watched, event);
}

void TDrawStockForm::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event->key(), event->modifiers());
    // Ignored, so the key also goes on to the parent widgets.
    event->ignore();   // the key is not consumed
}

void TDrawStockForm::mousePressEvent(QMouseEvent *event)
{
    FormMouseDown(event->buttons(), event->modifiers(), int(event->position().x()));
}

void TDrawStockForm::mouseMoveEvent(QMouseEvent *event)
{
    FormMouseMove(event->buttons(), event->modifiers(), int(event->position().x()));
}

// ---- Quote box, minute chart and refresh ----

void TDrawStockForm::SetStockTitle(const QString &code, const QString &name)
{
    const QString open = QStringLiteral("【");
    const QString close = QStringLiteral("】");
    const QFontMetrics metrics(StockNameText->font());
    // The name gets whatever width is left after the code and the two brackets; the qMax keeps the
    // width passed to elidedText from dropping below 0.
    const int room = StockNameText->contentsRect().width() - metrics.horizontalAdvance(code + open + close);
    StockNameText->setText(code + open + metrics.elidedText(name, Qt::ElideRight, qMax(0, room)) + close);
}

void TDrawStockForm::CreateQuoteComponents()
{
    // The page switches are shown, so the quote box lies lower by their row.
    constexpr int Below = 16;
    GreenFrame(Panel1, QStringLiteral("Shape1"), QRect(1, 5, 201, 218));
    TkShow = PlacedLabel(Panel1, QStringLiteral("TkShow"), QStringLiteral("分时图"), QRect(37, 18, 59, 16));
    KShow = PlacedLabel(Panel1, QStringLiteral("KShow"), QStringLiteral("K线图"), QRect(104, 18, 59, 16));
    for (QLabel *label : {TkShow, KShow}) {
        MakeLink(label, 0x00008000);
        label->installEventFilter(this);
    }
    StockNameText = PlacedLabel(Panel1, QStringLiteral("StockNameText"), QStringLiteral("SH600000 【浦发银行】"),
                                QRect(2, 29 + Below, 199, 18));
    StockNameText->setAlignment(Qt::AlignCenter);
    StockNameText->setTextFormat(Qt::PlainText);   // a name from the code table, never markup
    SetTextColor(StockNameText, ColorFromTColor(clYellow));
    QFont nameFont(QStringLiteral("宋体"));
    nameFont.setPixelSize(14);
    StockNameText->setFont(nameFont);
    auto *rule = new QFrame(Panel1);
    rule->setObjectName(QStringLiteral("Label5"));
    rule->setGeometry(8, 29 + Below + 19, 187, 1);
    rule->setStyleSheet(QStringLiteral("background: #008000;"));

    QFont captionFont(QStringLiteral("宋体"));
    captionFont.setPixelSize(14);
    QFont valueFont(QStringLiteral("宋体"));
    valueFont.setPixelSize(15);
    const QColor captionColor = ColorFromTColor(0x00C8C8C8);
    const auto caption = [&](const QString &text, int left, int top) {
        // Captions are 40 pixels wide, room for two characters in their font.
        QLabel *label = PlacedLabel(Panel1, QString(), text, QRect(left, top + Below, 40, 18));
        label->setFont(captionFont);
        SetTextColor(label, captionColor);
        return label;
    };
    const auto value = [&](const QString &name, int left, int top, int width) {
        QLabel *label = PlacedLabel(Panel1, name, QStringLiteral("0.00"), QRect(left, top + Below - 1, width, 19));
        label->setFont(valueFont);
        SetTextColor(label, ColorFromTColor(clRed));
        return label;
    };
    // The values start just after their two-character captions and reach the next caption or
    // the frame, so that five-digit prices of indexes and Hong Kong stocks ("25000.50") show
    // whole in the values' font.
    constexpr int LeftValues = 45;
    constexpr int RightValues = 139;
    // LeftWidth = 109 − 1 − 45 = 63 and RightWidth = 201 − 139 = 62 pixels.
    constexpr int LeftWidth = 109 - 1 - LeftValues;
    constexpr int RightWidth = 201 - RightValues;
    caption(QStringLiteral("现价"), 15, 70);
    xjCaption = value(QStringLiteral("xjCaption"), LeftValues, 70, LeftWidth);
    caption(QStringLiteral("今开"), 109, 70);
    jkCaption = value(QStringLiteral("jkCaption"), RightValues, 70, RightWidth);
    caption(QStringLiteral("涨跌"), 15, 93);
    zdCaption = value(QStringLiteral("zdCaption"), LeftValues, 93, LeftWidth);
    caption(QStringLiteral("最高"), 109, 93);
    zgCaption = value(QStringLiteral("zgCaption"), RightValues, 93, RightWidth);
    caption(QStringLiteral("涨幅"), 15, 116);
    zfCaption = value(QStringLiteral("zfCaption"), LeftValues, 116, LeftWidth);
    caption(QStringLiteral("最低"), 109, 116);
    zuidCaption = value(QStringLiteral("zuidCaption"), RightValues, 116, RightWidth);
    caption(QStringLiteral("总量"), 15, 139);
    // The total volume has no right-hand neighbour and spans to the frame: 201 − 45 = 156 pixels.
    zlCaption = value(QStringLiteral("zlCaption"), LeftValues, 139, 201 - LeftValues);
    caption(QStringLiteral("买一"), 15, 160);
    m1Caption = value(QStringLiteral("m1Caption"), LeftValues, 160, LeftWidth);
    caption(QStringLiteral("卖一"), 109, 160);
    mai1Caption = value(QStringLiteral("mai1Caption"), RightValues, 160, RightWidth);
    // The diagnosis caption is widened to 72 pixels, and its value starts right after it, at 15 +
    // 72 = 87.
    caption(QStringLiteral("诊断指标:"), 15, 186)->resize(72, 18);
    TechFlagStr = value(QStringLiteral("TechFlagStr"), 87, 186, 110);
    TechFlagStr->setText(QStringLiteral("放牛人"));

    GreenFrame(Panel4, QStringLiteral("Shape3"), QRect(1, 1, 201, 158));
    rpchart = new TRatingChart(Panel4);
    rpchart->setGeometry(4, 4, 195, 152);
    connect(rpchart, &TRatingChart::clicked, this, [this] { rpchartClick(); });
    // Only markets with a trade list get mbcj; elsewhere it stays null, which ShowLatestTrades and
    // the Hong Kong window both check.
    if (m_market.HasTradeList) {
        mbcj = new QPlainTextEdit(Panel4);
        mbcj->setObjectName(QStringLiteral("mbcj"));
        mbcj->setReadOnly(true);
        // Placed over the rating chart's area, inside the same frame.
        mbcj->setGeometry(3, 5, 197, 146);
        mbcj->hide();
    }

    GreenFrame(Panel3, QStringLiteral("Shape2"), QRect(1, 3, 201, 156));
    const QStringList captions{QStringLiteral("最新提示"), QStringLiteral("公司概况"), QStringLiteral("财务分析"),
                               QStringLiteral("股东研究"), QStringLiteral("股本股改"), QStringLiteral("重要事项"),
                               QStringLiteral("公司报导"), QStringLiteral("行业分析"), QStringLiteral("公司大事"),
                               QStringLiteral("港澳分析"), QStringLiteral("经营分析"), QStringLiteral("主力追踪"),
                               QStringLiteral("分红扩股"), QStringLiteral("高层治理"), QStringLiteral("百家争鸣"),
                               QStringLiteral("关联个股")};
    for (int tag = 1; tag <= 16; ++tag) {
        // Six links per column: tag 7 gives column 1, row 0, at (71, 13); tag 16 gives column 2,
        // row 3, at (135, 85).
        const int column = (tag - 1) / 6;
        const int row = (tag - 1) % 6;
        QLabel *label = PlacedLabel(Panel3, QStringLiteral("CompanyFile%1").arg(tag), captions.at(tag - 1),
                                    QRect(7 + 64 * column, 13 + 24 * row, 59, 16));
        MakeLink(label, clAqua);
        label->installEventFilter(this);
        // The list's order is the tag order, which eventFilter relies on to map a label back to
        // its tag.
        CompanyFileLabels.append(label);
    }

    TickChart = new TTickChart(m_market, TabSheet2);
    auto *minutePage = new QVBoxLayout(TabSheet2);
    minutePage->setContentsMargins(0, 0, 0, 0);
    minutePage->addWidget(TickChart);
    TickChart->OnCursorChange = [this](int index, double price) { ChartTool1Change(index, price); };
    // Each switch to the minute page refreshes, whatever made the switch.
    connect(QuotaPage, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            DroppingErrors([this] { TabSheet2Show(); });
    });
}

void TDrawStockForm::RefreshTimerTimer()
{
    // Stopped first so that no timeout arrives during the refresh; whether it runs again is
    // decided at the end.
    RefreshTimer->stop();
    if (m_refreshing) {
        // A call made while a refresh is running does not nest: it only asks the running loop for
        // one more pass.
        m_refreshAgain = true;
        return;
    }
    // Clears m_refreshing even when Error leaves RefreshOnce, so later calls are not turned away
    // forever.
    struct Running
    {
        bool &flag;
        explicit Running(bool &f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_refreshing);
    // However many requests arrive during one pass, they produce a single further pass.
    do {
        m_refreshAgain = false;
        RefreshOnce();
    } while (m_refreshAgain);
    // A market refreshed by its timer arms it again for the next refresh, but only while its
    // page shows: a hidden page sends no requests, and showing it again starts the timer.
    // An error that left the refresh early leaves the timer off.
    if (m_market.RefreshesByTimer && PageShows())
        RefreshTimer->start();
}

bool TDrawStockForm::PageShows() const
{
    if (!isVisible())
        return false;
    const IChartHost *host = chartHost();
    // Without a host, a visible window counts as shown.
    return !host || host->marketPageVisible(m_market.HongKong);
}

void TDrawStockForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Not while a refresh runs, because the end of that refresh decides whether the timer starts.
    if (m_market.RefreshesByTimer && !m_refreshing && !RefreshTimer->isActive())
        RefreshTimer->start();
}

void TDrawStockForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_market.RefreshesByTimer)
        RefreshTimer->stop();
}

void TDrawStockForm::RefreshOnce()
{
    if (!PageShows())
        return;
    // The quote box is rewritten only when LoadQuote answers true.
    if (LoadQuote(*this, m_state.FCode))
        ShowQuote();
    // Asked again after the quote load, so that a page hidden by then loads no day or minute data.
    if (!PageShows())
        return;
    if (QuotaPage->currentIndex() == 0) {
        // LoadKData updates the cache, and ShowDayFile then re-reads it without arming any reload.
        LoadKData(*this, m_state.FCode, QStringLiteral("day"));
        // The file again, not an opening: a refresh never arms another reload.
        ShowDayFile(m_state.FCode);
    }
    // A separate test, not an else: it reads the page index afresh after the day page's work.
    if (QuotaPage->currentIndex() == 1)
        LoadTickData(*this, m_state.FCode);
}

void TDrawStockForm::ShowQuote()
{
    const QuoteTexts::QuoteBox box = QuoteTexts::QuoteBoxTexts(FQuote);
    const QColor color = ColorFromTColor(box.Color);
    // All nine values take the one colour the quote chooses.
    const std::array<std::pair<QLabel *, QString>, 9> values{{{xjCaption, box.xj},
                                                              {jkCaption, box.jk},
                                                              {zdCaption, box.zd},
                                                              {zfCaption, box.zf},
                                                              {zlCaption, box.zl},
                                                              {zgCaption, box.zg},
                                                              {zuidCaption, box.zuid},
                                                              {m1Caption, box.m1},
                                                              {mai1Caption, box.mai1}}};
    for (const auto &[label, text] : values) {
        SetTextColor(label, color);
        label->setText(text);
    }
}

void TDrawStockForm::KShowClick()
{
    QuotaPage->setCurrentIndex(0);
    RefreshTimerTimer();
}

void TDrawStockForm::TkShowClick()
{
    QuotaPage->setCurrentIndex(1);
    RefreshTimerTimer();
}

void TDrawStockForm::TabSheet2Show()
{
    RefreshTimerTimer();
}

void TDrawStockForm::ChartTool1Change(int ValueIndex, double YValue)
{
    const std::optional<QString> text = QuoteTexts::MinuteReadout(m_state.FTicks, ValueIndex, YValue, FQuote.PrevClose,
                                                                  TickChart->PriceSer->dataCount());
    // When MinuteReadout answers nothing, the readout keeps its previous text.
    if (text)
        TickChart->SetReadoutText(*text);
}

void TDrawStockForm::Label3Click(int tag)
{
    auto page = std::make_unique<TWebForm>();
    WebForm = page.get();
    page->resize(670, 750);
    page->setWindowTitle(m_state.FStockName + QStringLiteral("的个股档案"));
    page->Navigate(serviceUrl(CompanyFilePath(tag)));
    page->SetScrollBarsHidden(false);
    // exec runs the page modally, and the page is destroyed when this method returns.
    page->exec();
}

QString TDrawStockForm::CompanyFilePath(int tag) const
{
    // The tag runs from 1 to 16, the link's place in CompanyFileLabels plus one.
    return QuoteTexts::CompanyFilePath(tag, m_state.FCode);
}

void TDrawStockForm::rpchartClick()
{
    if (IChartHost *host = chartHost())
        host->searchReportsOfStock(m_state.FCode.mid(2, 6));
}

void TDrawStockForm::ShowLatestTrades()
{
    if (!mbcj)
        return;
    // The newest records held, not those of the last reply: a refresh that brings one minute
    // would otherwise shrink the list to one line.
    constexpr qsizetype Shown = 10;
    const TArrayTikData &ticks = m_state.FTicks;
    QStringList lines;
    // The last ten records held: with 25 ticks the lines come from indices 15 to 24, and with
    // fewer than ten every tick is shown.
    for (qsizetype i = std::max<qsizetype>(0, ticks.size() - Shown); i < ticks.size(); ++i)
        lines.append(QuoteRows::TradeLine(ticks.at(i)));
    mbcj->setPlainText(lines.join(QLatin1Char('\n')));
}
