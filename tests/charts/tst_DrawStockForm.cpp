// The day chart window, docked in a test host: navigation, zoom, the header row, the painted
// panes (read back from the real off-screen picture) and what a cursor move repaints.

#include "charts/DayChartGrid.h"
#include "charts/DayChartPainter.h"
#include "charts/DrawHKStockUnit.h"
#include "charts/DrawStockUnit.h"
#include "charts/HeaderGrid.h"
#include "charts/PaneMapping.h"
#include "charts/TickChart.h"
#include "charts/VertLine.h"
#include "charts/fUtils.h"
#include "desktop/FontMapping.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "support/EventLoopWait.h"
#include "support/GeneratedStock.h"
#include "support/GlyphInk.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

QRgb rgbOf(TColor color)
{
    return ColorFromTColor(color).rgb() & 0xFFFFFF;
}

QRgb pixelAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

bool hasColorIn(const QImage &image, const QRect &area, TColor color)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (pixelAt(image, x, y) == rgbOf(color))
                return true;
        }
    }
    return false;
}

// The rows from the first to the last that hold the colour within the area; empty when none does.
QPair<int, int> inkRows(const QImage &image, const QRect &area, TColor color)
{
    int top = -1;
    int bottom = -1;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        if (hasColorIn(image, QRect(clipped.left(), y, clipped.width(), 1), color)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return {top, bottom};
}

// A pixel of text or line, not of the black ground.
bool isInk(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 96;
}

// The columns from the first to the last that hold ink within the area; -1 when none does.
QPair<int, int> inkColumns(const QImage &image, const QRect &area)
{
    int first = -1;
    int last = -1;
    const QRect clipped = area.intersected(image.rect());
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
        for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
            if (isInk(image.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The ink of a text drawn alone: its width in columns.
int inkWidthAlone(const QString &text, const QFont &font)
{
    return GlyphInk::alone(text, font).width();
}

// The minute chart of a day up to 11:29 (two hours of minutes) around the previous close.
void drawMorning(TTickChart &chart, float prevClose)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 11), QTime(15, 10)));
    TArrayTikData ticks(120);
    for (int i = 0; i < ticks.size(); ++i) {
        ticks[i].Time = DayNumber::fromDateTime(QDateTime(QDate(2026, 12, 11), QTime(9, 30).addSecs(60 * i)));
        ticks[i].setPrice(prevClose * (1 + 0.0004f * float(i % 25)));
    }
    TQuoteSnapshot quote;
    quote.PrevClose = prevClose;
    quote.Price = ticks.last().Price();
    chart.DrawTicks(ticks, quote);
    Clock::reset();
}

// The areas each widget painted while it was recorded.
class PaintRecorder : public QObject
{
public:
    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    QHash<QWidget *, QRegion> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted[static_cast<QWidget *>(watched)] += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// A bar as the tests describe it.
TDayData bar(const QDate &date, float open, float high, float low, float close, float volume = 1000)
{
    TDayData day;
    day.Date = dayNumberOf(date);
    day.Open = open;
    day.High = high;
    day.Low = low;
    day.Close = close;
    day.Volume = volume;
    return day;
}

// `count` plain rising bars on consecutive days up to 11 December 2026.
QList<TDayData> plainBars(int count)
{
    QList<TDayData> days;
    const QDate last(2026, 12, 11);
    for (int i = 0; i < count; ++i)
        days.append(bar(last.addDays(i - count + 1), 10.4f, 10.8f, 10.2f, 10.6f, 1000 + 10 * i));
    return days;
}

// The chart window docked in a host of the given size. A pane 600 pixels wide holds 60 bars
// of 10 pixels: the grid is 650 wide, the right panel 204.
struct DockedChart
{
    explicit DockedChart(int width = 854, int height = 500, bool hongKong = false)
    {
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        if (hongKong)
            form = new TDrawHKStockForm(&host);
        else
            form = new TDrawStockForm(ShanghaiShenzhenMarket(), &host);
        layout->addWidget(form);
        host.resize(width, height);
        host.show();
        exposed = QTest::qWaitForWindowExposed(&host);
    }
    TDayChartState &state() { return form->State(); }
    // The painted picture, up to date.
    const QImage &picture()
    {
        form->GRID->EnsurePainted();
        return form->GRID->Image();
    }
    QRect paneOf(int row) const
    {
        const QRect cell = form->GRID->CellRect(0, row);
        return Rect(0, cell.top() + 2, RectRight(cell) + 1, RectBottom(cell) + 1 - 2);
    }

    QWidget host;
    TDrawStockForm *form = nullptr;
    bool exposed = false;
};

// Presses keys written as "End", "Ctrl+Home", ... separated by blanks.
void pressKeys(QWidget *target, const QString &keys)
{
    static const QHash<QString, Qt::Key> names{
        {QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Up"), Qt::Key_Up},     {QStringLiteral("Down"), Qt::Key_Down}};
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool ctrl = key.startsWith(QStringLiteral("Ctrl+"));
        QTest::keyClick(target, names.value(ctrl ? key.mid(5) : key),
                        ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
}

} // namespace

class TestDrawStockForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensTheFirstStockOfTheMarket();
    void setBarWidth_data();
    void setBarWidth();
    void zoomKeys_data();
    void zoomKeys();
    void shortStockWithWideView();
    void navigation_data();
    void navigation();
    void viewKeptAcrossStocks();
    void dragDoesNotMoveTheCursor();
    void headerValues_data();
    void headerValues();
    void candlesAndMarks();
    void signalMarksAreReadable();
    void scaleLabelsStandAtTheScaleLines();
    void settingsItems();
    void cursorLineIsExclusiveOr();
    void cursorMovesRepaintNoPane();
    void cursorMoveRepaintsOnlyHeaderAndStrips_data();
    void cursorMoveRepaintsOnlyHeaderAndStrips();
    void dateCellEmptyWithoutDays();
    void quoteBoxShowsWholeNumbers_data();
    void quoteBoxShowsWholeNumbers();
    void minutePriceLabelsShowWhole_data();
    void minutePriceLabelsShowWhole();
    void readoutBoxHidesWhatLiesUnder();
    void degenerateFiles_data();
    void degenerateFiles();
    void valueToYOverPanes_data();
    void valueToYOverPanes();
    void screenshot();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestDrawStockForm::init()
{
    FontMapping::install();   // as the client's start does
    m_folder = std::make_unique<TempProgramFolder>();
    ShowAverage = ShowTimeAxis = ShowGrid = true;
}

void TestDrawStockForm::cleanup()
{
    m_folder.reset();
    ShowAverage = ShowTimeAxis = ShowGrid = true;
}

void TestDrawStockForm::opensTheFirstStockOfTheMarket()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), plainBars(5));
    DockedChart chart;
    QVERIFY(chart.exposed);
    QCOMPARE(chart.state().FCode, QStringLiteral("SH600000"));
    QCOMPARE(chart.state().Count(), 5);
    QCOMPARE(chart.state().FBarWidth, 10);
    QCOMPARE(chart.form->Header->Cells.at(0), QStringLiteral("浦发银行"));
    QCOMPARE(chart.form->Header->Cells.at(1), QStringLiteral("2026-12-11"));
    QCOMPARE(chart.form->Header->Cells.at(2), QStringLiteral(" 开盘"));
    QCOMPARE(chart.form->Header->Cells.at(12), QStringLiteral("成交(万)"));
    QVERIFY(DecimalUnderline);
    // The other market's description gives its own start.
    TDrawStockForm hongKong(HongKongMarket());
    QCOMPARE(hongKong.State().FCode, QStringLiteral("HKHK0001"));
    QCOMPARE(hongKong.State().FBarWidth, 6);
    QCOMPARE(hongKong.Header->Cells.at(0), QStringLiteral("长江实业"));
}

// The date cell shows nothing while a stock has no days: before its first stock has any, and
// while another stock's days are still to come.
void TestDrawStockForm::dateCellEmptyWithoutDays()
{
    writeStockDays(*m_folder, QStringLiteral("SH600001"), plainBars(30));
    DockedChart chart;   // no file for the first stock
    QVERIFY(chart.exposed);
    THeaderGrid *header = chart.form->Header;
    const auto dateInk = [header] {
        const auto [first, last] = inkColumns(header->grab().toImage(), header->CellRect(1));
        return first >= 0;
    };
    QCOMPARE(header->Cells.at(1), QString());
    QVERIFY(!dateInk());
    chart.form->LoadStock(QStringLiteral("SH600001"));
    QCOMPARE(header->Cells.at(1), QStringLiteral("2026-12-11"));
    QVERIFY(dateInk());
    chart.form->LoadStock(QStringLiteral("SH600002"));
    QCOMPARE(header->Cells.at(1), QString());
    QVERIFY(!dateInk());
}

void TestDrawStockForm::setBarWidth_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("above the limit") << 41 << 40;
    QTest::newRow("odd rounds down") << 3 << 2;
    QTest::newRow("odd wide") << 13 << 12;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -7 << 1;
    QTest::newRow("one") << 1 << 1;
}

void TestDrawStockForm::setBarWidth()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(300));
    DockedChart chart;
    QVERIFY(chart.exposed);
    chart.form->SetCursor(200);
    chart.form->SetBarWidth(requested);
    QCOMPARE(chart.state().FBarWidth, expected);
    // The cursor stands in the middle of the new view.
    const int v = chart.form->VisibleBars();
    QCOMPARE(v, 600 / expected);
    QCOMPARE(chart.state().FFirst, std::min(std::max(0, 200 - v / 2), 300 - v));
    QCOMPARE(chart.state().FCursor, std::max(200, chart.state().FFirst));
    QCOMPARE(chart.form->VertLine()->X(), chart.form->BarToX(chart.state().FCursor));
}

void TestDrawStockForm::zoomKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::newRow("Up at 1") << 1 << int(Qt::Key_Up) << 0 << 2;
    QTest::newRow("Down at 2") << 2 << int(Qt::Key_Down) << 0 << 1;
    QTest::newRow("Up at 40") << 40 << int(Qt::Key_Up) << 0 << 40;
    QTest::newRow("=") << 10 << int(Qt::Key_Equal) << 0 << 12;
    QTest::newRow("keypad +") << 10 << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 12;
    QTest::newRow("-") << 10 << int(Qt::Key_Minus) << 0 << 8;
    QTest::newRow("keypad -") << 10 << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 8;
    QTest::newRow("shifted + does nothing") << 10 << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 10;
    QTest::newRow("Ctrl+Up does nothing") << 10 << int(Qt::Key_Up) << int(Qt::ControlModifier) << 10;
    QTest::newRow("Alt+Down does nothing") << 10 << int(Qt::Key_Down) << int(Qt::AltModifier) << 10;
    QTest::newRow("zoom in item") << 10 << -1 << 0 << 12;
    QTest::newRow("zoom out item") << 10 << -2 << 0 << 8;
}

void TestDrawStockForm::zoomKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(100));
    DockedChart chart;
    QVERIFY(chart.exposed);
    chart.form->SetBarWidth(start);
    QCOMPARE(chart.state().FBarWidth, start);
    if (key == -1)
        chart.form->N5->trigger();
    else if (key == -2)
        chart.form->N6->trigger();
    else
        QTest::keyClick(chart.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(chart.state().FBarWidth, expected);
}

void TestDrawStockForm::shortStockWithWideView()
{
    DockedChart chart;   // no file for the first stock: 0 records
    QVERIFY(chart.exposed);
    QCOMPARE(chart.form->VisibleBars(), 60);
    QCOMPARE(chart.state().Count(), 0);
    QVERIFY(chart.form->Header->Cells.at(1).isEmpty());
    QVERIFY(chart.form->Header->Cells.at(3).isEmpty());

    writeStockDays(*m_folder, QStringLiteral("SH600001"), plainBars(30));
    chart.form->LoadStock(QStringLiteral("SH600001"));
    // The newest bar at the right edge, 30 empty positions on the left.
    QCOMPARE(chart.state().FFirst, 0);
    QCOMPARE(chart.state().FCursor, 0);
    QCOMPARE(chart.form->BarToX(0), 595);
    QVERIFY(chart.state().RecordOfAge(60 + 0 - 30 - 1));    // position 30: the oldest bar
    QVERIFY(!chart.state().RecordOfAge(60 + 0 - 29 - 1));   // position 29: empty

    pressKeys(chart.form, QStringLiteral("Ctrl+End"));
    // 7 empty positions on the right, 23 on the left.
    QCOMPARE(chart.state().FFirst, -7);
    QCOMPARE(chart.state().FCursor, 0);
    QCOMPARE(chart.form->BarToX(0), 525);
    // The cursor did not move, the view did: after the repaint the line stands at the cursor.
    chart.picture();
    QCOMPARE(chart.form->VertLine()->X(), 525);

    pressKeys(chart.form, QStringLiteral("Right"));   // at the newest bar: nothing
    QCOMPARE(chart.state().FCursor, 0);
    pressKeys(chart.form, QStringLiteral("Left Left Left End"));   // End selects the newest bar
    QCOMPARE(chart.state().FCursor, 0);
    QCOMPARE(chart.state().FFirst, -7);

    // A click on an empty position on the right selects it.
    QTest::mouseClick(chart.form->TabSheet1, Qt::LeftButton, Qt::NoModifier, QPoint(555, 300));
    QCOMPARE(chart.state().FCursor, -3);
    QCOMPARE(chart.form->Header->Cells.at(1), QStringLiteral("-3"));
    for (int col = 3; col <= 13; col += 2)
        QVERIFY2(chart.form->Header->Cells.at(col).isEmpty(), qPrintable(QString::number(col)));
    QCOMPARE(chart.form->Header->Cells.at(2), QStringLiteral(" 开盘"));
    // ... shown centred: its text is as far from the left edge as from the right.
    const QImage header = chart.form->Header->grab().toImage();
    const QRect cell = chart.form->Header->CellRect(1);
    int left = cell.right();
    int right = cell.left();
    for (int y = 0; y < header.height(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (pixelAt(header, x, y) == rgbOf(clWhite)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY(left < right);
    QVERIFY(std::abs((left - cell.left()) - (cell.right() - right)) <= 2);

    // Ctrl+Home: the oldest bar; the view cannot move further.
    pressKeys(chart.form, QStringLiteral("Ctrl+Home"));
    QCOMPARE(chart.state().FFirst, -7);
    QCOMPARE(chart.state().FCursor, 29);
}

void TestDrawStockForm::navigation_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("cursor");
    // 300 records, 60 positions, starting at the newest bar.
    QTest::newRow("Home: leftmost position") << "Home" << 0 << 59;
    QTest::newRow("Left past the view scrolls one") << "Home Left" << 1 << 60;
    QTest::newRow("Ctrl+Left: an eighth") << "Ctrl+Left" << 0 << 7;
    QTest::newRow("Ctrl+Left past the view") << "Home Left Ctrl+Left" << 8 << 67;
    QTest::newRow("Ctrl+Right back inside") << "Home Left Ctrl+Left Ctrl+Right" << 8 << 60;
    QTest::newRow("Ctrl+Right near the newest does nothing") << "Left Left Left Ctrl+Right" << 0 << 3;
    QTest::newRow("Right after Left") << "Left Left Right" << 0 << 1;
    QTest::newRow("Ctrl+Home: oldest bar") << "Ctrl+Home" << 240 << 299;
    QTest::newRow("Left at the oldest") << "Ctrl+Home Left" << 240 << 299;
    QTest::newRow("End: rightmost position") << "Ctrl+Home End" << 240 << 240;
    QTest::newRow("Right out of the view") << "Ctrl+Home End Right" << 239 << 239;
    QTest::newRow("Ctrl+End") << "Ctrl+Home Ctrl+End" << 0 << 0;
}

void TestDrawStockForm::navigation()
{
    QFETCH(QString, keys);
    QFETCH(int, first);
    QFETCH(int, cursor);
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(300));
    DockedChart chart;
    QVERIFY(chart.exposed);
    QCOMPARE(chart.form->VisibleBars(), 60);
    pressKeys(chart.form, keys);
    QCOMPARE(chart.state().FFirst, first);
    QCOMPARE(chart.state().FCursor, cursor);
    QCOMPARE(chart.form->VertLine()->X(), chart.form->BarToX(cursor));
    const TDayData *selected = chart.state().RecordOfAge(cursor);
    QVERIFY(selected);
    QCOMPARE(chart.form->Header->Cells.at(1),
             QDate(1899, 12, 30).addDays(qint64(selected->Date)).toString(QStringLiteral("yyyy-MM-dd")));
    // A press selects the bar under it, whatever the view.
    const int position = 60 + first - cursor - 1;
    QCOMPARE(chart.form->XToBar(position * 10 + 5), cursor);
    QCOMPARE(chart.form->XToBar(position * 10 + 9), cursor);
    QCOMPARE(chart.form->XToBar(position * 10 + 15), cursor - 1);
    // Half way between two centres, the even position wins.
    QCOMPARE(chart.form->XToBar(position * 10 + 10), position % 2 ? cursor - 1 : cursor);
}

void TestDrawStockForm::viewKeptAcrossStocks()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(300, 1));
    writeStockDays(*m_folder, QStringLiteral("SH600002"), generateStock(300, 2));
    writeStockDays(*m_folder, QStringLiteral("SH600003"), plainBars(30));
    DockedChart chart;
    QVERIFY(chart.exposed);
    pressKeys(chart.form, QStringLiteral("Home Left Ctrl+Left"));
    QCOMPARE(chart.state().FFirst, 8);
    QCOMPARE(chart.state().FCursor, 67);
    chart.form->LoadStock(QStringLiteral("SH600002"));
    QCOMPARE(chart.state().FFirst, 8);
    QCOMPARE(chart.state().FCursor, 67);
    // Fewer records than the cursor's age: the oldest bar, the view from the left edge.
    chart.form->LoadStock(QStringLiteral("SH600003"));
    QCOMPARE(chart.state().FFirst, 0);
    QCOMPARE(chart.state().FCursor, 29);
    // A negative first age is not kept.
    pressKeys(chart.form, QStringLiteral("Ctrl+End"));
    QCOMPARE(chart.state().FFirst, -7);
    chart.form->LoadStock(QStringLiteral("SH600002"));
    QCOMPARE(chart.state().FFirst, 0);
    QCOMPARE(chart.state().FCursor, 0);
    // The indicators belong to the stock shown.
    QCOMPARE(chart.state().FPriceAverages[0].size(), 300);
    QCOMPARE(chart.state().FRsiLines[1].size(), 300);
}

void TestDrawStockForm::dragDoesNotMoveTheCursor()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(300));
    DockedChart chart;
    QVERIFY(chart.exposed);
    QTest::mousePress(chart.form->TabSheet1, Qt::LeftButton, Qt::NoModifier, QPoint(105, 200));
    QCOMPARE(chart.state().FCursor, 60 - 10 - 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(305, 200), chart.form->TabSheet1->mapToGlobal(QPointF(305, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart.form->TabSheet1, &move);
    QTest::mouseRelease(chart.form->TabSheet1, Qt::LeftButton, Qt::NoModifier, QPoint(305, 200));
    QCOMPARE(chart.state().FCursor, 60 - 10 - 1);
    // With a key held a press does nothing.
    QTest::mouseClick(chart.form->TabSheet1, Qt::LeftButton, Qt::ShiftModifier, QPoint(305, 200));
    QCOMPARE(chart.state().FCursor, 60 - 10 - 1);
}

void TestDrawStockForm::headerValues_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("change");
    QTest::addColumn<uint>("color");
    QTest::newRow("unchanged") << 0 << "0.00" << uint(clWhite);
    QTest::newRow("fell") << 1 << "-0.50" << uint(clAqua);
    QTest::newRow("rose") << 2 << "+0.50" << uint(clRed);
    QTest::newRow("oldest") << 3 << "" << uint(clWhite);
}

void TestDrawStockForm::headerValues()
{
    QFETCH(int, age);
    QFETCH(QString, change);
    QFETCH(uint, color);
    const QDate day(2026, 12, 7);
    writeStockDays(*m_folder, QStringLiteral("SH600000"),
                   {bar(day, 9.9f, 10.2f, 9.8f, 10.0f, 12345), bar(day.addDays(1), 10.0f, 10.6f, 9.9f, 10.5f, 200),
                    bar(day.addDays(2), 10.5f, 10.5f, 9.9f, 10.0f, 0), bar(day.addDays(3), 10.0f, 10.1f, 9.9f, 10.0f, 7)});
    DockedChart chart;
    QVERIFY(chart.exposed);
    chart.form->SetCursor(age);
    const QStringList &cells = chart.form->Header->Cells;
    QCOMPARE(cells.at(1), day.addDays(3 - age).toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(cells.at(11), change);
    if (age == 3) {
        QCOMPARE(cells.at(3), QStringLiteral("9.90"));
        QCOMPARE(cells.at(5), QStringLiteral("10.20"));
        QCOMPARE(cells.at(7), QStringLiteral("9.80"));
        QCOMPARE(cells.at(9), QStringLiteral("10.00"));
        QCOMPARE(cells.at(13), QStringLiteral("12345"));
    }
    if (age == 1)
        QVERIFY(cells.at(13).isEmpty());   // a volume of 0 shows nothing

    const QImage header = chart.form->Header->grab().toImage();
    const QRect changeCell = chart.form->Header->CellRect(11);
    if (!change.isEmpty()) {
        QVERIFY(hasColorIn(header, changeCell, TColor(color)));
        for (TColor other : {clWhite, clAqua, clRed}) {
            if (other != TColor(color))
                QVERIFY(!hasColorIn(header, changeCell, other));
        }
    }
    // Names yellow, labels silver, values fuchsia.
    QVERIFY(hasColorIn(header, chart.form->Header->CellRect(0), clYellow));
    QVERIFY(hasColorIn(header, chart.form->Header->CellRect(2), clSilver));
    QVERIFY(hasColorIn(header, chart.form->Header->CellRect(9), clFuchsia));
    // Every text stands in the middle of its cell, from top to bottom as from left to right.
    for (const auto &[col, ink] : {std::pair<int, TColor>{0, clYellow}, {2, clSilver}, {4, clSilver}, {12, clSilver}}) {
        const QRect cell = chart.form->Header->CellRect(col);
        const auto [top, bottom] = inkRows(header, cell, ink);
        QVERIFY(top >= 0);
        QVERIFY2(std::abs((top - cell.top()) - (cell.bottom() - bottom)) <= 2,
                 qPrintable(QStringLiteral("column %1: rows %2 to %3 of %4 to %5")
                                .arg(col).arg(top).arg(bottom).arg(cell.top()).arg(cell.bottom())));
    }
}

void TestDrawStockForm::candlesAndMarks()
{
    // 20 bars (ages 19..0 at positions 40..59). Age 6 falls, age 5 rises; November turns into
    // December between ages 10 and 9; signal 1 turns positive at age 2.
    QList<TDayData> days;
    for (int age = 19; age >= 0; --age) {
        const QDate date = age >= 10 ? QDate(2026, 11, 10 + (19 - age)) : QDate(2026, 12, 10 - age);
        TDayData day = bar(date, 10.4f, 10.8f, 10.2f, 10.6f, 1000 + 100 * age);
        if (age == 6)
            day = bar(date, 11.0f, 11.2f, 9.8f, 10.0f, 2500);
        if (age == 5)
            day = bar(date, 10.0f, 11.5f, 9.5f, 11.0f, 2500);
        day.Signals[0] = age >= 3 ? -1 : 1;
        days.append(day);
    }
    writeStockDays(*m_folder, QStringLiteral("SH600000"), days);
    DockedChart chart;
    QVERIFY(chart.exposed);
    chart.form->mi100->trigger();   // no averages over the candles
    QVERIFY(!ShowAverage);
    chart.state().FSignalName = QStringLiteral("SB1");
    chart.form->GRID->Invalidate();
    const QImage &image = chart.picture();

    QCOMPARE(chart.state().FPriceHigh, 11.5f);
    QCOMPARE(chart.state().FPriceLow, 9.5f);
    const float d = (11.5f - 9.5f) / 20;
    const float top = 11.5f + d;
    const float bottom = 9.5f - 2 * d;
    const QRect pane = chart.paneOf(1);
    auto y = [&](float value) { return TDayChartPainter::PriceToY(pane, value, top, bottom); };

    // Fewer records than positions: docking laid the view out with the records from the left
    // edge, so age a stands at position 19 - a.
    QCOMPARE(chart.state().FFirst, -40);
    auto left = [&](int age) { return (60 + chart.state().FFirst - age - 1) * 10; };

    // The rising bar (age 5): red frame, black inside, white wicks.
    const int yO = y(10.0f), yC = y(11.0f), yH = y(11.5f), yL = y(9.5f);
    QVERIFY(yC < yO - 4);
    const int mid = (yO + yC) / 2;
    const int x = left(5) + 5;
    QCOMPARE(pixelAt(image, left(5) + 1, mid), rgbOf(clRed));
    QCOMPARE(pixelAt(image, left(5) + 9, mid), rgbOf(clRed));
    QCOMPARE(pixelAt(image, x, mid), rgbOf(clBlack));
    QCOMPARE(pixelAt(image, x, yC), rgbOf(clRed));
    QCOMPARE(pixelAt(image, x, yH), rgbOf(clWhite));
    QCOMPARE(pixelAt(image, x, yC - 1), rgbOf(clWhite));
    QCOMPARE(pixelAt(image, x, yL - 1), rgbOf(clWhite));
    QVERIFY(pixelAt(image, x, yL) != rgbOf(clWhite));   // a line ends before its last point
    QVERIFY(pixelAt(image, left(5), mid) != rgbOf(clRed));   // the gap between bars
    // The falling bar (age 6): filled with aqua.
    QCOMPARE(pixelAt(image, left(6) + 5, (y(11.0f) + y(10.0f)) / 2), rgbOf(clAqua));
    QCOMPARE(pixelAt(image, left(6) + 1, (y(11.0f) + y(10.0f)) / 2), rgbOf(clAqua));

    // The buy mark under the bar of age 2, 11 pixels below its low; no sell mark.
    const int markTop = y(10.2f) + 11;
    QVERIFY(hasColorIn(image, QRect(left(2) - 5, markTop, 20, 14), clRed));
    QVERIFY(!hasColorIn(image, QRect(left(4), markTop, 20, 14), clRed));   // no mark at ages 3 and 4
    // (The cursor line at age 0 turns the white wick under it lime by exclusive or.)
    QVERIFY(!hasColorIn(image, QRect(0, pane.top(), left(0), pane.height()), clLime));
    QVERIFY(!hasColorIn(image, QRect(left(3) + 5, markTop + 14, 40, 40), clRed));

    // The month separator at the first December bar (age 9) with its label "12".
    const QRect priceCell = chart.form->GRID->CellRect(0, 1);
    const QRgb separator = ColorFromTColor(cl3DDkShadow).rgb() & 0xFFFFFF;
    int separatorPixels = 0;
    for (int row = priceCell.top(); row < priceCell.top() + 20; ++row)
        separatorPixels += pixelAt(image, left(9) + 5, row) == separator ? 1 : 0;
    QVERIFY(separatorPixels > 3);
    QVERIFY(hasColorIn(image, QRect(left(9) + 6, RectBottom(priceCell) - 30, 30, 30), clYellow));
    QVERIFY(!hasColorIn(image, QRect(left(19), RectBottom(priceCell) - 30, left(9) - left(19), 30), clYellow));

    // The volume pane: the rising bar's volume in red, up from the pane's bottom.
    const QRect volumePane = chart.paneOf(2);
    QCOMPARE(pixelAt(image, x, RectBottom(volumePane) - 1), rgbOf(clRed));
    QCOMPARE(pixelAt(image, left(6) + 5, RectBottom(volumePane) - 1), rgbOf(clAqua));
}

// The buy and sell marks are drawn in a CJK font at the cell height of 12 pixels: each mark, read
// back from the chart, is the character as that font draws it alone at that size, whole and
// tall enough to read.
void TestDrawStockForm::signalMarksAreReadable()
{
    // 20 plain bars; signal 1 turns negative at age 7 (a sell) and positive at age 2 (a buy).
    QList<TDayData> days;
    for (int age = 19; age >= 0; --age) {
        const QDate date = QDate(2026, 12, 11).addDays(-age);
        TDayData day = bar(date, 10.4f, 10.8f, 10.2f, 10.6f);
        if (age == 12)
            day = bar(date, 10.4f, 11.8f, 9.2f, 10.6f);   // room above and below the others
        day.Signals[0] = age >= 8 ? 1 : age >= 3 ? -1 : 1;
        days.append(day);
    }
    writeStockDays(*m_folder, QStringLiteral("SH600000"), days);
    DockedChart chart;
    QVERIFY(chart.exposed);
    ShowGrid = false;
    chart.form->mi100->trigger();   // no averages
    chart.form->miShowKLineHighLow->trigger();   // no high and low labels
    QVERIFY(!ShowAverage && !chart.form->miShowKLineHighLow->isChecked());
    chart.state().FSignalName = QStringLiteral("SB1");
    chart.form->GRID->Invalidate();
    const QImage &image = chart.picture();

    const QRect pane = chart.paneOf(1);
    const float d = (11.8f - 9.2f) / 20;
    auto y = [&](float value) { return TDayChartPainter::PriceToY(pane, value, 11.8f + d, 9.2f - 2 * d); };
    auto left = [&](int age) { return (60 + chart.state().FFirst - age - 1) * 10; };

    // The font the marks must be drawn in: a CJK font that has both characters, at 12 pixels.
    const QString family = QFontInfo(FontForHeight(TextFonts[0], 12)).family();
    QFont font(family);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    QVERIFY2(QFontMetrics(font).inFontUcs4(U'买') && QFontMetrics(font).inFontUcs4(U'卖'), qPrintable(family));

    const struct
    {
        QString mark;
        TColor color;
        QRect area;
    } marks[] = {
        {QStringLiteral("买"), clRed, QRect(left(2) - 10, y(10.2f) + 6, 30, 24)},
        {QStringLiteral("卖"), clLime, QRect(left(7) - 10, y(10.8f) - 30, 30, 26)},
    };
    for (const auto &mark : marks) {
        const QRgb ink = rgbOf(mark.color);
        const QImage drawn = GlyphInk::mask(image, mark.area, [ink](QRgb pixel) { return (pixel & 0xFFFFFF) == ink; });
        const QImage alone = GlyphInk::alone(mark.mark, font);
        QVERIFY2(!drawn.isNull(), qPrintable(mark.mark));
        QVERIFY2(drawn.height() >= 10, qPrintable(QStringLiteral("%1 is %2 pixels tall").arg(mark.mark).arg(drawn.height())));
        const double mismatch = GlyphInk::mismatch(drawn, alone);
        QVERIFY2(mismatch <= 0.1, qPrintable(QStringLiteral("%1 differs in %2 of its ink").arg(mark.mark).arg(mismatch)));
    }
}

void TestDrawStockForm::scaleLabelsStandAtTheScaleLines()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(200));
    DockedChart chart;
    QVERIFY(chart.exposed);
    const QImage &image = chart.picture();
    const QRect pane = chart.paneOf(1);
    const float high = chart.state().FPriceHigh;
    const float low = chart.state().FPriceLow;
    const float d = (high - low) / 20;
    ComputeScaleLevels(RectHeight(pane) / 25, low, high, true);
    const TArrayOfSingle levels = ScaleLevels;
    QVERIFY(levels.size() >= 3);
    const QRgb grey = ColorFromTColor(cl3DDkShadow).rgb() & 0xFFFFFF;
    const int scaleLeft = chart.form->GRID->ColWidths[0] + 1;
    for (float level : levels) {
        const int row = TDayChartPainter::PriceToY(pane, level, high + d, low - 2 * d);
        int dots = 0;
        for (int x = 1; x < 100; ++x)
            dots += pixelAt(image, x, row) == grey ? 1 : 0;
        QVERIFY2(dots > 10, qPrintable(QString::number(level)));
        QVERIFY2(hasColorIn(image, QRect(scaleLeft, row - 3, 48, 7), clSilver), qPrintable(QString::number(level)));
    }
    // The indicator scale reads 80, 50 and 20 at its own rows.
    const QRect indicatorCell = chart.form->GRID->CellRect(1, 3);
    for (float level : {80.0f, 50.0f, 20.0f}) {
        const int row = ValueToY(indicatorCell.adjusted(0, 0, 0, 0), level, 100, 0);
        QVERIFY(hasColorIn(image, QRect(scaleLeft, row - 3, 48, 7), clSilver));
    }
}

void TestDrawStockForm::settingsItems()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(200));
    DockedChart chart;
    QVERIFY(chart.exposed);
    const QImage before = chart.picture().copy();
    const int repaints = chart.form->GRID->PaneRepaintCount();
    chart.form->N4->trigger();   // "显示背景坐标线"
    QVERIFY(!chart.form->N4->isChecked());
    QVERIFY(!ShowGrid);
    const QImage after = chart.picture();
    QCOMPARE(chart.form->GRID->PaneRepaintCount(), repaints + 1);
    const QRgb grey = ColorFromTColor(cl3DDkShadow).rgb() & 0xFFFFFF;
    auto greyPixels = [&](const QImage &image) {
        int count = 0;
        for (int x = 0; x < 600; x += 1)
            for (int y = 30; y < image.height(); y += 3)
                count += pixelAt(image, x, y) == grey ? 1 : 0;
        return count;
    };
    QVERIFY(greyPixels(before) > 100);
    QCOMPARE(greyPixels(after), 0);
    chart.form->N4->trigger();
    QVERIFY(ShowGrid);
    chart.form->mi101->trigger();
    QVERIFY(!ShowTimeAxis);
    chart.form->N12->trigger();
    QVERIFY(!DecimalUnderline);
    chart.form->N12->trigger();
    QVERIFY(DecimalUnderline);
    // "K线高低价标示" only changes its own item, which the price pane reads.
    const QRect pricePane = chart.paneOf(1);
    constexpr TColor HighLabel = 0x000080FF;
    QVERIFY(hasColorIn(chart.picture(), pricePane, HighLabel));
    chart.form->miShowKLineHighLow->trigger();
    QVERIFY(!chart.form->miShowKLineHighLow->isChecked());
    QVERIFY(ShowAverage && ShowGrid);
    QVERIFY(!hasColorIn(chart.picture(), pricePane, HighLabel));
    chart.picture();
    const int beforeRedraw = chart.form->GRID->PaneRepaintCount();
    chart.form->N11->trigger();
    chart.picture();
    QCOMPARE(chart.form->GRID->PaneRepaintCount(), beforeRedraw + 1);
}

void TestDrawStockForm::cursorLineIsExclusiveOr()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(200));
    DockedChart chart;
    QVERIFY(chart.exposed);
    QImage &image = chart.form->GRID->Image();
    chart.picture();
    const int x = chart.form->VertLine()->X();
    QCOMPARE(x, 595);
    const QImage withLine = image.copy();
    chart.form->VertLine()->Paint();   // removes it
    const QImage without = image.copy();
    QVERIFY(withLine != without);
    // Only the line's column changed, from row 26 to the second-last row.
    for (int row = 0; row < image.height(); ++row) {
        const bool changed = withLine.pixel(x, row) != without.pixel(x, row);
        QCOMPARE(changed, row >= 26 && row < image.height() - 1);
        QCOMPARE(withLine.pixel(x - 1, row), without.pixel(x - 1, row));
    }
    // On black the line shows fuchsia.
    QCOMPARE(pixelAt(without, x, 27), rgbOf(clBlack));
    QCOMPARE(pixelAt(withLine, x, 27), rgbOf(clFuchsia));
    chart.form->VertLine()->Paint();
    QCOMPARE(image, withLine);
    chart.form->VertLine()->Paint();
    chart.form->VertLine()->Paint();
    QCOMPARE(image, withLine);
}

void TestDrawStockForm::cursorMovesRepaintNoPane()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(300));
    DockedChart chart;
    QVERIFY(chart.exposed);
    chart.form->GRID->repaint();
    const int repaints = chart.form->GRID->PaneRepaintCount();
    QVERIFY(repaints >= 1);
    const QImage start = chart.form->GRID->Image().copy();

    pressKeys(chart.form, QStringLiteral("Left Left Left Home Right End"));
    QCOMPARE(chart.state().FCursor, 0);
    chart.form->GRID->repaint();
    QCOMPARE(chart.form->GRID->PaneRepaintCount(), repaints);
    // Back at the start, the picture is what it was: the line moved by exclusive or only.
    QCOMPARE(chart.form->GRID->Image(), start);

    pressKeys(chart.form, QStringLiteral("Left"));
    const QString date = chart.form->Header->Cells.at(1);
    chart.form->GRID->repaint();
    QCOMPARE(chart.form->GRID->PaneRepaintCount(), repaints);
    QVERIFY(date != QStringLiteral("2026-12-11"));

    // A scroll repaints the panes once.
    pressKeys(chart.form, QStringLiteral("Ctrl+Home"));
    QTRY_COMPARE(chart.form->GRID->PaneRepaintCount(), repaints + 1);
    chart.form->GRID->repaint();
    QCOMPARE(chart.form->GRID->PaneRepaintCount(), repaints + 1);
}

void TestDrawStockForm::cursorMoveRepaintsOnlyHeaderAndStrips_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("one bar left") << "Left";
    QTest::newRow("across the view") << "Home";
    QTest::newRow("back to the newest") << "Home End";
}

// The window asks for no more than it must: the header cells whose texts changed, and the
// line's old and new one-pixel columns. Everything else on the screen stays as it is.
void TestDrawStockForm::cursorMoveRepaintsOnlyHeaderAndStrips()
{
    QFETCH(QString, keys);
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(300));
    DockedChart chart;
    QVERIFY(chart.exposed);
    chart.host.repaint();   // nothing left to paint from the start
    const QStringList presses = keys.split(u' ');
    pressKeys(chart.form, presses.mid(0, presses.size() - 1).join(u' '));
    chart.host.repaint();
    QCOMPARE(chart.state().FFirst, 0);
    const int oldX = chart.form->VertLine()->X();
    const QStringList cellsBefore = chart.form->Header->Cells;

    const int paneRepaints = chart.form->GRID->PaneRepaintCount();
    PaintRecorder recorder;
    pressKeys(chart.form, presses.last());
    QCOMPARE(chart.state().FFirst, 0);   // no scroll
    const int newX = chart.form->VertLine()->X();
    QVERIFY(newX != oldX);
    TDayChartGrid *grid = chart.form->GRID;
    QVERIFY(waitUntil([&] { return recorder.painted.contains(grid) && recorder.painted.contains(chart.form->Header); }));

    // The header lies over the grid's top row and hides that part of the strips.
    const QRegion strips = (QRegion(oldX, 0, 1, grid->height()) + QRegion(newX, 0, 1, grid->height()))
        - QRegion(chart.form->Header->geometry().translated(-grid->pos()));
    QCOMPARE(recorder.painted.value(grid), strips);
    QRegion changedCells;
    for (int col = 0; col < cellsBefore.size(); ++col) {
        if (cellsBefore.at(col) != chart.form->Header->Cells.at(col))
            changedCells += chart.form->Header->CellRect(col);
    }
    changedCells &= chart.form->Header->rect();
    QVERIFY(!changedCells.isEmpty());
    QCOMPARE(recorder.painted.value(chart.form->Header), changedCells);
    for (auto it = recorder.painted.cbegin(); it != recorder.painted.cend(); ++it) {
        QVERIFY2(it.key() == grid || it.key() == chart.form->Header,
                 qPrintable(it.key()->objectName() + QLatin1Char(' ') + it.key()->metaObject()->className()));
    }
    QCOMPARE(grid->PaneRepaintCount(), paneRepaints);
}

void TestDrawStockForm::minutePriceLabelsShowWhole_data()
{
    QTest::addColumn<float>("prevClose");
    QTest::newRow("a share near 10") << 10.0f;
    QTest::newRow("an index near 3600") << 3600.0f;
    QTest::newRow("an index near 25000") << 25000.0f;
}

// The price axis's labels stand left of the axis, in the chart's margin: each shows as wide as
// its whole text drawn on its own, none cut at the chart's left edge.
void TestDrawStockForm::minutePriceLabelsShowWhole()
{
    QFETCH(float, prevClose);
    TTickChart chart(ShanghaiShenzhenMarket());
    chart.resize(600, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    drawMorning(chart, prevClose);
    const QImage picture = chart.grab().toImage();
    const QFont font = chart.yAxis->tickLabelFont();
    const int height = QFontMetrics(font).height();
    int checked = 0;
    for (int i = 0; i < chart.yAxis->tickVector().size(); ++i) {
        const int y = int(chart.yAxis->coordToPixel(chart.yAxis->tickVector().at(i)));
        // Labels under the read-out box at the top left are hidden by it.
        if (y < chart.ChartTool2->bottomRight->pixelPosition().y() + height || y > chart.axisRect()->bottom())
            continue;
        const QString label = chart.yAxis->tickVectorLabels().at(i);
        const int whole = inkWidthAlone(label, font);
        const QRect margin(0, y - height / 2 - 1, chart.axisRect()->left(), height + 2);
        const auto [first, last] = inkColumns(picture, margin);
        QVERIFY2(first >= 0, qPrintable(label));
        QVERIFY2(std::abs((last - first + 1) - whole) <= 1,
                 qPrintable(QStringLiteral("%1 shows %2 pixels wide from column %3, whole it is %4")
                                .arg(label).arg(last - first + 1).arg(first).arg(whole)));
        ++checked;
    }
    QVERIFY(checked >= 2);
}

// The read-out box hides what lies under it: the price axis, its labels and the grid run under
// its top left corner, yet without text its inside is black throughout.
void TestDrawStockForm::readoutBoxHidesWhatLiesUnder()
{
    TTickChart chart(ShanghaiShenzhenMarket());
    chart.resize(600, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    drawMorning(chart, 25000);
    chart.SetReadoutText(QString());
    const QRect inside = QRect(chart.ChartTool2->topLeft->pixelPosition().toPoint(),
                               chart.ChartTool2->bottomRight->pixelPosition().toPoint())
                             .adjusted(1, 1, -1, -1);
    const auto inkInside = [&] {
        chart.replot(QCustomPlot::rpImmediateRefresh);
        const QImage picture = chart.grab().toImage();
        int count = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                count += (picture.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        }
        return count;
    };
    chart.ChartTool2->setVisible(false);
    QVERIFY(inkInside() > 0);
    chart.ChartTool2->setVisible(true);
    QCOMPARE(inkInside(), 0);
}

void TestDrawStockForm::quoteBoxShowsWholeNumbers_data()
{
    QTest::addColumn<bool>("hongKong");
    QTest::addColumn<float>("price");
    QTest::addColumn<float>("prevClose");
    QTest::newRow("a share") << false << 10.5f << 10.0f;
    QTest::newRow("an index of 12347.40") << false << 12347.4f << 12300.0f;
    QTest::newRow("an index of 25000.50, falling") << false << 25000.5f << 26999.95f;
    QTest::newRow("Hong Kong, 25000.50") << true << 25000.5f << 24800.0f;
}

// Every value of the quote box shows its whole text in its own cell, in the box's font: the
// ink in the cell is as wide as the text drawn alone, and no cell reaches over another text or
// past the frame.
void TestDrawStockForm::quoteBoxShowsWholeNumbers()
{
    QFETCH(bool, hongKong);
    QFETCH(float, price);
    QFETCH(float, prevClose);
    DockedChart chart(1000, 700, hongKong);
    QVERIFY(chart.exposed);
    TDrawStockForm &form = *chart.form;
    form.FQuote.Price = price;
    form.FQuote.PrevClose = prevClose;
    form.FQuote.Open = prevClose;
    form.FQuote.High = std::max(price, prevClose) + 0.01f;
    form.FQuote.Low = std::min(price, prevClose) - 0.01f;
    form.FQuote.Volume = 987654321.f;
    form.FQuote.Bids[0] = price - 0.01f;
    form.FQuote.Asks[0] = price + 0.01f;
    form.ShowQuote();

    const QImage box = form.Panel1->grab().toImage();
    const QRect frameInside = form.Panel1->findChild<QWidget *>(QStringLiteral("Shape1"))->geometry().adjusted(1, 1, -1, -1);
    const QList<QLabel *> shown = [&] {
        QList<QLabel *> labels;
        for (QLabel *label : form.Panel1->findChildren<QLabel *>())
            if (label->isVisible())
                labels.append(label);
        return labels;
    }();
    for (QLabel *value : {form.xjCaption, form.jkCaption, form.zdCaption, form.zfCaption, form.zlCaption,
                          form.zgCaption, form.zuidCaption, form.m1Caption, form.mai1Caption}) {
        const QString what = value->objectName() + QLatin1Char(' ') + value->text();
        QCOMPARE(value->font().pixelSize(), 15);
        const QRect cell = value->geometry();
        for (const QLabel *other : shown) {
            const QRect text = other->style()->itemTextRect(other->fontMetrics(), other->contentsRect(),
                                                            int(other->alignment()), true, other->text());
            QVERIFY2(other == value || !text.translated(other->pos()).intersects(cell),
                     qPrintable(what + QStringLiteral(" covers ") + other->text()));
        }
        const auto [first, last] = inkColumns(box, cell);
        const int whole = inkWidthAlone(value->text(), value->font());
        QVERIFY2(first >= 0 && std::abs((last - first + 1) - whole) <= 1,
                 qPrintable(QStringLiteral("%1 shows %2 of its %3 pixels").arg(what).arg(last - first + 1).arg(whole)));
        QVERIFY2(first >= frameInside.left() && last <= frameInside.right(), qPrintable(what));
    }
}

void TestDrawStockForm::degenerateFiles_data()
{
    QTest::addColumn<QList<TDayData>>("days");
    QTest::addColumn<bool>("priceScale");
    QTest::addColumn<bool>("volumeScale");
    QTest::addColumn<QString>("change");
    const QDate day(2026, 12, 1);
    QTest::newRow("one record") << QList<TDayData>{bar(day, 10, 11, 9, 10.5f, 100)} << true << false << "";
    QList<TDayData> flat;
    for (int i = 0; i < 5; ++i)
        flat.append(bar(day.addDays(i), 10, 10, 10, 10, 100 * (i + 1)));
    QTest::newRow("equal highs and lows") << flat << false << true << "0.00";
    QList<TDayData> noVolume = plainBars(5);
    for (TDayData &record : noVolume)
        record.Volume = 0;
    QTest::newRow("zero volumes") << noVolume << true << false << "0.00";
    QList<TDayData> huge = plainBars(5);
    huge[2].High = 3.4e38f;
    huge[2].Low = -3.4e38f;
    QTest::newRow("overflowing range") << huge << false << true << "0.00";
    QList<TDayData> infinite = plainBars(5);
    infinite.last().Close = std::numeric_limits<float>::infinity();
    QTest::newRow("infinite close") << infinite << true << true << "";
}

void TestDrawStockForm::degenerateFiles()
{
    QFETCH(QList<TDayData>, days);
    QFETCH(bool, priceScale);
    QFETCH(bool, volumeScale);
    QFETCH(QString, change);
    writeStockDays(*m_folder, QStringLiteral("SH600000"), days);
    DockedChart chart;
    QVERIFY(chart.exposed);
    const QImage &image = chart.picture();
    QCOMPARE(chart.form->Header->Cells.at(11), change);
    // The price scale's column from the top: a label mapped from a broken range lands above.
    const QRect priceScaleCell = chart.form->GRID->CellRect(1, 1).adjusted(1, 1, -1, -1).united(
        chart.form->GRID->CellRect(1, 0).adjusted(1, 0, -1, 0));
    const QRect volumeScaleCell = chart.form->GRID->CellRect(1, 2).adjusted(1, 1, -1, -1);
    QCOMPARE(hasColorIn(image, priceScaleCell, clSilver), priceScale);
    QCOMPARE(hasColorIn(image, volumeScaleCell, clSilver), volumeScale);
    // The indicator scale is always there.
    QVERIFY(hasColorIn(image, chart.form->GRID->CellRect(1, 3), clSilver));
    // Zooming and moving over such a file stays within it.
    pressKeys(chart.form, QStringLiteral("Down Down Ctrl+Home Ctrl+End Left"));
    QVERIFY(chart.state().FCursor >= 0 && chart.state().FCursor < days.size());
    chart.picture();
}

void TestDrawStockForm::valueToYOverPanes_data()
{
    QTest::addColumn<QRect>("pane");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("min");
    QTest::newRow("price pane") << QRect(0, 26, 701, 235) << 12.35f << 9.1f;
    QTest::newRow("halves") << QRect(0, 10, 10, 10) << 10.0f << 0.0f;
    QTest::newRow("volume from zero") << QRect(0, 300, 600, 113) << 55000.0f << 0.0f;
    QTest::newRow("no height") << QRect(0, 40, 600, 0) << 10.0f << 0.0f;
    QTest::newRow("max equals min") << QRect(0, 40, 600, 100) << 5.0f << 5.0f;
    QTest::newRow("max below min") << QRect(0, 40, 600, 100) << 1.0f << 5.0f;
    QTest::newRow("overflowing range") << QRect(0, 40, 600, 100) << 3.4e38f << -3.4e38f;
}

// The painter maps a whole pane through one TPaneMapping and the scales value by value through
// ValueToY: both must give the row of the plain formula, worked out here afresh for every value
// and rounded with the floating-point state saved (std::nearbyint).
void TestDrawStockForm::valueToYOverPanes()
{
    QFETCH(QRect, pane);
    QFETCH(float, max);
    QFETCH(float, min);
    const auto finite = [](long double v) { return std::isfinite(v) ? v : 0.0L; };
    const auto plainRow = [&](float value) {
        if (pane.height() <= 0)
            return pane.top();
        const long double hi = finite(max);
        const long double lo = finite(min);
        const float unitsPerPixel = hi > lo ? float((hi - lo) / pane.height()) : 0.0f;
        if (!(unitsPerPixel > 0))
            return 0;
        const long double row = std::clamp((hi - finite(value)) / unitsPerPixel, -1.0e8L, 1.0e8L);
        return pane.top() + int(std::nearbyint(row));
    };
    const TPaneMapping mapping(pane, max, min);
    const float span = std::isfinite(max - min) && max != min ? max - min : 10.0f;
    QList<float> values;
    for (int k = -300; k <= 300; ++k)
        values.append(min + span * float(k) / 200.0f);
    values << std::numeric_limits<float>::infinity() << std::numeric_limits<float>::quiet_NaN() << 3.4e38f
           << -3.4e38f << 0.0f;
    for (const float value : std::as_const(values)) {
        QCOMPARE(ValueToY(pane, value, max, min), plainRow(value));
        QCOMPARE(mapping(value), plainRow(value));
    }
}

void TestDrawStockForm::screenshot()
{
    writeStockDays(*m_folder, QStringLiteral("SH600000"), generateStock(3000, 7));
    DockedChart chart(1000, 700);
    QVERIFY(chart.exposed);
    chart.state().FSignalName = QStringLiteral("SB1");
    pressKeys(chart.form, QStringLiteral("Left Left Left Left Left Left"));
    chart.form->GRID->Invalidate();
    const QImage shot = chart.host.grab().toImage();
    const QString path = QDir(QStringLiteral(TESSIVAL_BIN_DIR)).filePath(QStringLiteral("daychart.png"));
    QDir().mkpath(QStringLiteral(TESSIVAL_BIN_DIR));
    QVERIFY(shot.save(path));
    qInfo("screenshot: %s", qPrintable(path));
    // The window fills the host, the panes carry candles of both colours.
    QCOMPARE(shot.size(), QSize(1000, 700));
    QVERIFY(hasColorIn(shot, QRect(0, 30, 740, 350), clRed));
    QVERIFY(hasColorIn(shot, QRect(0, 30, 740, 350), clAqua));
}

QTEST_MAIN(TestDrawStockForm)
#include "tst_DrawStockForm.moc"
