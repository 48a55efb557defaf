// What a subscriber reads in the client's lists, in the skin and font the client runs with:
// - every cell that holds a number, a date or a code shows whole, with the demo's rows and
//   with the widest values their formats allow, and every list shows all its columns on a
//   1400×900 screen;
// - the Hong Kong trade list shows each trade whole, on one line;
// - the diagnosis page's my-stocks combo keeps the entry under the mouse readable;
// - the suggestion list's scroll bar leaves the lines whole.
// Cells are judged as the view draws them: the delegate's size of the real cell against its
// column, and the cell painted at its column's width against the same cell painted wide.

#include "LoggedInWindow.h"
#include "charts/DrawHKStockUnit.h"
#include "charts/MyStockUnit.h"
#include "desktop/ShareModule.h"
#include "mainwindow/IndexReportPage.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportRows.h"
#include "mainwindow/WhatBuyPage.h"
#include "service/CodeTable.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// A list and its cells of figures: each column with the widest value its format allows.
struct FigureColumns
{
    QList<QPair<int, QString>> columns;
    // The rows that hold figures, by the text of their first figure column; empty: all.
    QString rowPattern;

    FigureColumns(const QList<QPair<int, QString>> &figureColumns, const QString &pattern = QString())
        : columns(figureColumns)
        , rowPattern(pattern)
    {
    }
};

const FigureColumns &figuresOf(const QString &list)
{
    static const QHash<QString, FigureColumns> figures{
        {QStringLiteral("reports with codes"), {{{0, QStringLiteral("SH600000")}, {1, QStringLiteral("2026-12-11")}}}},
        {QStringLiteral("reports"), {{{1, QStringLiteral("2026-12-11")}}}},
        {QStringLiteral("forecast"), {{{1, QStringLiteral("2026-12-11")}}}},
        {QStringLiteral("ranking"),
         {{{0, QStringLiteral("9999")},
           {1, QStringLiteral("600000")},
           {3, QStringLiteral("2026-12-11")},
           {4, QStringLiteral("12347.40")},
           {5, QStringLiteral("12347.40")},
           {6, QStringLiteral("12347.40")},
           {7, QStringLiteral("2026-12-11")},
           {8, QStringLiteral("9999")},
           {9, QStringLiteral("-100.00%")},
           {10, QStringLiteral("买:99 观:99 卖:99")}}}},
        {QStringLiteral("recommendations"), {{{0, QStringLiteral("SH600000")}, {1, QStringLiteral("2026-12-11")}}}},
        {QStringLiteral("my stocks"), {{{0, QStringLiteral("600000")}}}},
        {QStringLiteral("my stocks window"), {{{0, QStringLiteral("600000")}, {2, QStringLiteral("2026-12-11")}}}},
        // Its dates; its writers are text.
        {QStringLiteral("filter list"), FigureColumns{{{0, QStringLiteral("2026-12-11")}}, QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$")}},
    };
    return figures.find(list).value();
}

// The option a view hands its delegate for an item, before the item's own place and state.
QStyleOptionViewItem viewItemOption(const QAbstractItemView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.widget = view;
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.textElideMode = view->textElideMode();
    const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
    return option;
}

// The lines of the list that its visible room would cut, each with the width it needs.
QStringList cutLines(const QListWidget *list)
{
    const int room = list->viewport()->width();
    QStringList cut;
    for (int i = 0; i < list->count(); ++i) {
        const QModelIndex index = list->model()->index(i, 0);
        const int needed = list->itemDelegateForIndex(index)->sizeHint(viewItemOption(list), index).width();
        if (needed > room)
            cut.append(QStringLiteral("\"%1\" needs %2 px of %3").arg(list->item(i)->text()).arg(needed).arg(room));
    }
    return cut;
}

// The option the view hands its delegate for a cell.
QStyleOptionViewItem cellOption(const QTreeWidget *list, int column, int height)
{
    QStyleOptionViewItem option = viewItemOption(list);
    option.rect = QRect(0, 0, list->columnWidth(column), height);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    return option;
}

QImage paintCell(const QTreeWidget *list, const QModelIndex &index, int width, int height)
{
    QStyleOptionViewItem option = cellOption(list, index.column(), height);
    option.rect.setWidth(width);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    list->itemDelegateForIndex(index)->paint(&painter, option, index);
    return image;
}

// Empty when the cell shows whole; otherwise what is wrong with it.
QString cutCell(const QTreeWidget *list, const QTreeWidgetItem *row, int column)
{
    const QModelIndex index = list->model()->index(list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(row)), column);
    const int width = list->columnWidth(column);
    const int height = qMax(list->visualRect(index).height(), list->fontMetrics().height() + 4);
    const QSize needed = list->itemDelegateForIndex(index)->sizeHint(cellOption(list, column, height), index);
    const QString where = QStringLiteral("%1, column %2, \"%3\"").arg(list->objectName()).arg(column).arg(row->text(column));
    if (needed.width() > width)
        return QStringLiteral("%1 needs %2 px, its column has %3").arg(where).arg(needed.width()).arg(width);
    // What the user sees: the cell at its column's width shows what it shows when wide.
    if (paintCell(list, index, width, height) != paintCell(list, index, width + 200, height).copy(0, 0, width, height))
        return QStringLiteral("%1 is drawn cut in its %2 px").arg(where).arg(width);
    return {};
}

// The right end of the last shown column lies inside the list's viewport: no column is hidden
// behind a horizontal scroll.
bool columnsFitViewport(const QTreeWidget *list)
{
    const QHeaderView *header = list->header();
    int right = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
        if (!header->isSectionHidden(column))
            right = qMax(right, header->sectionViewportPosition(column) + header->sectionSize(column));
    }
    return right <= list->viewport()->width();
}

double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The most frequent colour of the rectangle.
QRgb backgroundOf(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

} // namespace

class ReadableListsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void figuresShowWhole_data();
    void figuresShowWhole();
    void allColumnsShown_data();
    void allColumnsShown();
    void smallScreenKeepsFiguresWhole_data();
    void smallScreenKeepsFiguresWhole();
    void tradeListShowsWholeLines();
    void myStocksComboHighlightIsReadable();
    void suggestionScrollBarLeavesLinesWhole();

private:
    QTreeWidget *loadList(const QString &list);
    void checkRows(QTreeWidget *list, const QString &figures);
    void saveShot(QWidget *widget, const QString &name);

    std::unique_ptr<TShareModule> m_skin;
    LoggedInWindow m_window;
    std::unique_ptr<TMyStockForm> m_myStocks;
};

void ReadableListsTest::initTestCase()
{
    // The skin, its style and font, as the client's start applies them before any window.
    m_skin = std::make_unique<TShareModule>();
    QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon()));
    m_window.form->resize(1400, 900);
    QTRY_COMPARE(m_window.form->size(), QSize(1400, 900));
}

void ReadableListsTest::init()
{
    m_window.form->resize(1400, 900);
    QTRY_COMPARE(m_window.form->size(), QSize(1400, 900));
}

void ReadableListsTest::cleanupTestCase()
{
    m_myStocks.reset();
    m_window.stop();
    m_skin.reset();
}

void ReadableListsTest::saveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("TESSIVAL_SHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(widget->grab().toImage().save(folder + u'/' + name));
}

// Fills the list through the real window against the demo and shows its page.
QTreeWidget *ReadableListsTest::loadList(const QString &list)
{
    TMainForm &form = *m_window.form;
    if (list == QLatin1String("newest reports") || list == QLatin1String("morning notes")) {
        form.showPage(form.DocPage);
        const int kind = list == QLatin1String("newest reports") ? 1 : 2;
        if (!form.Reports->LoadReportList(kind, QStringLiteral("1"), QString()))
            return nullptr;
        return form.Reports->ContentList;
    }
    if (list == QLatin1String("filter list")) {
        form.showPage(form.DocPage);
        if (!form.Reports->LoadReportList(1, QStringLiteral("1"), QString()))
            return nullptr;
        if (!form.Reports->filterPanel->isVisibleTo(form.Reports->filterPanel->parentWidget()))
            QTest::mouseClick(form.Reports->showfilterButton, Qt::LeftButton);
        return form.Reports->filterList;
    }
    if (list == QLatin1String("forecast")) {
        form.showPage(form.IndexReportPage);
        form.IndexReport->DpDateChange();
        return form.IndexReport->DpList;
    }
    if (list.startsWith(QLatin1String("strong")) || list.startsWith(QLatin1String("weak"))) {
        form.command(list.startsWith(QLatin1String("strong")) ? QStringLiteral("N30") : QStringLiteral("N31"))->trigger();
        const int tab = list.endsWith(QLatin1String("30 days")) ? TWhatBuyPage::Periods - 1 : 0;
        form.WhatBuy->calResult->setCurrentIndex(tab);
        return form.WhatBuy->SBList[tab];
    }
    if (list == QLatin1String("recommendations")) {
        form.command(QStringLiteral("N30"))->trigger();
        return form.WhatBuy->CommendStockInfo;
    }
    if (list == QLatin1String("my stocks")) {
        form.showPage(form.DocPage);
        return form.MyStockListview;
    }
    if (list == QLatin1String("my stocks window")) {
        if (!m_myStocks)
            m_myStocks = std::make_unique<TMyStockForm>(&form);
        m_myStocks->RefreshButtonClick();
        m_myStocks->RefreshListButtonClick();
        m_myStocks->show();
        if (!QTest::qWaitForWindowExposed(m_myStocks.get()))
            return nullptr;
        return m_myStocks->MyStockListview;
    }
    return nullptr;
}

void ReadableListsTest::figuresShowWhole_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("figures");
    QTest::newRow("report list, newest") << "newest reports" << "reports with codes";
    QTest::newRow("report list, morning notes") << "morning notes" << "reports";
    QTest::newRow("forecast") << "forecast" << "forecast";
    QTest::newRow("strong stocks, 1 day") << "strong 1 day" << "ranking";
    QTest::newRow("strong stocks, 30 days") << "strong 30 days" << "ranking";
    QTest::newRow("weak stocks, 1 day") << "weak 1 day" << "ranking";
    QTest::newRow("weak stocks, 30 days") << "weak 30 days" << "ranking";
    QTest::newRow("recommendations") << "recommendations" << "recommendations";
    QTest::newRow("my stocks") << "my stocks" << "my stocks";
    QTest::newRow("my stocks window") << "my stocks window" << "my stocks window";
    QTest::newRow("report filter list") << "filter list" << "filter list";
}

void ReadableListsTest::checkRows(QTreeWidget *list, const QString &figures)
{
    const FigureColumns &cells = figuresOf(figures);
    const QRegularExpression figureRow(cells.rowPattern);
    QStringList cut;
    int checked = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (!figureRow.match(list->topLevelItem(i)->text(cells.columns.first().first)).hasMatch())
            continue;
        ++checked;
        for (const auto &column : cells.columns) {
            const QString problem = cutCell(list, list->topLevelItem(i), column.first);
            if (!problem.isEmpty())
                cut.append(problem);
        }
    }
    QVERIFY(checked > 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 8).join(QStringLiteral("\n"))));
}

void ReadableListsTest::figuresShowWhole()
{
    QFETCH(QString, list);
    QFETCH(QString, figures);
    QTreeWidget *view = loadList(list);
    QVERIFY(view);
    QTRY_VERIFY(view->topLevelItemCount() > 0);
    QTRY_VERIFY(view->isVisible());

    // The demo's rows.
    checkRows(view, figures);

    // A row of the widest values their formats allow, with both pictures where a row has them.
    auto *widest = view->topLevelItem(0)->clone();
    for (const auto &column : figuresOf(figures).columns)
        widest->setText(column.first, column.second);
    if (!view->topLevelItem(0)->icon(0).isNull())
        ReportRows::setImages(widest, ReportRows::PdfImage, ReportRows::DownloadedImage);
    view->insertTopLevelItem(0, widest);
    checkRows(view, figures);
    if (list == QLatin1String("strong 1 day"))
        saveShot(m_window.form.get(), QStringLiteral("ranking-strong.png"));
    delete widest;
}

void ReadableListsTest::allColumnsShown_data()
{
    figuresShowWhole_data();
}

void ReadableListsTest::allColumnsShown()
{
    QFETCH(QString, list);
    QTreeWidget *view = loadList(list);
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(m_window.form->size(), QSize(1400, 900));
    QVERIFY2(columnsFitViewport(view), qPrintable(view->objectName()));
}

void ReadableListsTest::smallScreenKeepsFiguresWhole_data()
{
    figuresShowWhole_data();
}

void ReadableListsTest::smallScreenKeepsFiguresWhole()
{
    // On a 1024×768 screen the window still takes the screen; a list may scroll sideways
    // there, but its figures stay whole.
    QFETCH(QString, list);
    QFETCH(QString, figures);
    m_window.form->resize(1024, 768);
    QTRY_COMPARE(m_window.form->size(), QSize(1024, 768));
    QTreeWidget *view = loadList(list);
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible() && view->topLevelItemCount() > 0);
    checkRows(view, figures);
    if (list == QLatin1String("strong 1 day"))
        saveShot(m_window.form.get(), QStringLiteral("ranking-strong-1024x768.png"));
    if (!columnsFitViewport(view))
        qInfo("%s scrolls sideways on 1024x768", qPrintable(view->objectName()));
}

void ReadableListsTest::tradeListShowsWholeLines()
{
    m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
    TDrawHKStockForm &window = *DrawHKStockForm;
    QTest::mouseClick(window.TkShow, Qt::LeftButton);
    QPlainTextEdit *trades = window.mbcj;
    QTRY_VERIFY(trades->isVisible() && !trades->toPlainText().isEmpty());

    // Each trade on one line of its own, the ten of them inside the list: none is cut or
    // pushed out of sight by another that wraps.
    const auto checkLines = [trades] {
        QApplication::processEvents();
        const int lines = int(trades->toPlainText().split(u'\n').size());
        const QFontMetrics metrics(trades->font());
        const int room = trades->viewport()->width() - 2 * int(trades->document()->documentMargin());
        QStringList problems;
        for (QTextBlock block = trades->document()->begin(); block.isValid(); block = block.next()) {
            if (block.layout()->lineCount() != 1)
                problems.append(QStringLiteral("\"%1\" wraps").arg(block.text()));
            if (metrics.horizontalAdvance(block.text()) > room)
                problems.append(QStringLiteral("\"%1\" needs %2 px of %3").arg(block.text()).arg(metrics.horizontalAdvance(block.text())).arg(room));
        }
        double bottom = trades->document()->documentMargin();
        for (QTextBlock block = trades->document()->begin(); block.isValid(); block = block.next())
            bottom += trades->document()->documentLayout()->blockBoundingRect(block).height();
        if (bottom > trades->viewport()->height() + 0.5)
            problems.append(QStringLiteral("the last of %1 lines ends at %2 below %3").arg(lines).arg(bottom).arg(trades->viewport()->height()));
        return problems.join(u'\n');
    };
    QString problems = checkLines();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // The widest lines the format allows: a price of five digits and a minute of ten million lots.
    QStringList widest;
    for (int i = 0; i < 10; ++i)
        widest.append(QStringLiteral("15:59:00  12347.40 (12345678手)"));
    trades->setPlainText(widest.join(u'\n'));
    problems = checkLines();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void ReadableListsTest::myStocksComboHighlightIsReadable()
{
    TMainForm &form = *m_window.form;
    form.showPage(form.HomePage);
    form.showPage(form.QuotaPage);
    QComboBox *combo = form.zdzxg;
    QTRY_VERIFY(combo->count() >= 3);

    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // The mouse over the second stock: the entry under it becomes the highlighted one.
    const QModelIndex hovered = view->model()->index(2, 0);
    const QRect hoveredRect = view->visualRect(hovered);
    QTest::mouseMove(view->viewport(), hoveredRect.center());
    QTRY_COMPARE(view->currentIndex(), hovered);
    view->viewport()->repaint();

    const QImage image = view->viewport()->grab().toImage();
    saveShot(view->window(), QStringLiteral("combo-highlight.png"));
    const QRect row = hoveredRect.intersected(image.rect());
    const QRect other = view->visualRect(view->model()->index(1, 0)).intersected(image.rect());
    const QRgb background = backgroundOf(image, row);
    QVERIFY2(background != backgroundOf(image, other), "the entry under the mouse is not highlighted");

    // Its text: pixels that stand out from the highlight, with a contrast that reads.
    double best = 1;
    int inked = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const double c = contrast(image.pixel(x, y), background);
            best = qMax(best, c);
            if (c >= 3)
                ++inked;
        }
    }
    QVERIFY2(inked >= 20 && best >= 4.5,
             qPrintable(QStringLiteral("highlight %1: %2 text pixels, best contrast %3")
                            .arg(QColor(background).name()).arg(inked).arg(best)));
    combo->hidePopup();
}

void ReadableListsTest::suggestionScrollBarLeavesLinesWhole()
{
    TMainForm &form = *m_window.form;
    form.command(QStringLiteral("N32"))->trigger();
    QLineEdit *box = form.HqStockCode;
    box->setFocus();
    QApplication::processEvents();
    box->clear();
    // Many matches, one of them the demo's longest name.
    QTest::keyClicks(box, QStringLiteral("002"));
    QListWidget *list = form.StockList;
    QTRY_VERIFY(form.StockListPnl->isVisible() && list->count() > 20);
    QApplication::processEvents();
    QVERIFY(list->verticalScrollBar()->isVisible());
    saveShot(form.StockListPnl, QStringLiteral("suggestions.png"));

    // The scroll bar lies beside the lines, not over them, and each line fits the room left.
    const QRect lines = list->viewport()->geometry();
    const QScrollBar *scrollBar = list->verticalScrollBar();
    const QRect bar(scrollBar->mapTo(list, QPoint(0, 0)), scrollBar->size());
    QVERIFY2(!lines.intersects(bar), "the scroll bar lies over the lines");
    QStringList cut = cutLines(list);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 5).join(u'\n')));

    // The table loaded again with the same rows, the last match of 002 now named wider than any
    // line before: the panel widens to it, as it did to the lines of the table before.
    const TarrayRecord loaded = CodeTable;
    const auto restore = qScopeGuard([&loaded] { CodeTable = loaded; });
    const int widthBefore = form.StockListPnl->width();
    const QString lastLine = list->item(list->count() - 1)->text();
    TarrayRecord again = loaded;
    for (TCodeRecord &record : again) {
        if (lastLine.startsWith(record.simcode + u' ' + record.code + u' '))
            record.name = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    }
    CodeTable = again;
    form.StockListPnl->hide();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("002"));
    QTRY_VERIFY(form.StockListPnl->isVisible() && list->count() > 20);
    QVERIFY(list->item(list->count() - 1)->text().endsWith(QStringLiteral("WWWWWWWWWWWWWWWWWWWW")));
    QVERIFY(form.StockListPnl->width() > widthBefore);
    cut = cutLines(list);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 5).join(u'\n')));
}

QTEST_MAIN(ReadableListsTest)
#include "tst_ReadableLists.moc"
