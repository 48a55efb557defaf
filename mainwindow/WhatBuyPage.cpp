/*
 * Drives the strong and weak stock ranking page: six tabs of ranking lists, one per period, above
 * a list of recommended research reports with a three-bar rating chart beside it. WhatBuyProcc
 * sets RankMode and renames the captions for it. Only when the service returns a recommendation
 * date does it show the page, refetch the first tab's ranking and then load the recommendation
 * list for the mode. The other tabs fill when first shown or when refresh is clicked. A press in a
 * ranking row either asks for a diagnosis of its stock or loads that stock's rated reports and
 * charts its buy, watch and sell counts, with each service call placed between ShowSoapStatus and
 * HideSoapStatus.
 */
#include "WhatBuyPage.h"

#include "MainLayoutHelpers.h"
#include "MainUnit.h"
#include "ReportColumnSort.h"
#include "ReportConditions.h"
#include "ReportListHandlers.h"
#include "ReportRows.h"
#include "ReportText.h"
#include "charts/RatingChart.h"
#include "desktop/MessageBox.h"
#include "desktop/SoapStatusUnit.h"
#include "desktop/WindowOwners.h"
#include "desktop/WholeCells.h"
#include "platform/NumberText.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <qcustomplot.h>

#include <cmath>

namespace {

using ReportRows::PreviewText;
using ReportRows::ReadText;
// The text of the diagnosis cell. rankingCellStyle recognises that cell by this same text.
const QString DiagnoseText = QStringLiteral("点击诊断");
// The days of each period, in tab order: a tab's index picks the period sent to the service and
// shown in its caption.
const QStringList PeriodDays{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                             QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")};
const QStringList TabNames{QStringLiteral("Sb1Panel"), QStringLiteral("Sb2Panel"), QStringLiteral("Sb3Panel"),
                           QStringLiteral("SB4Panel"), QStringLiteral("SB5Panel"), QStringLiteral("SB6Panel")};
// A ranking line needs at least this many fields. The first is the full stock code, and the next
// nine fill columns 2 to 10.
constexpr int RankingFields = 10;
// The most stocks a ranking list shows; a longer answer is read no further.
constexpr qsizetype MaxRankingRows = 1000;
// The rows the recommendation list asks for, after a ranking and for one stock.
constexpr int CommendRows = 30;
constexpr int StockReportRows = 200;
// The column layout of a ranking row as rankingRow builds it: 9 is profit, 10 the rating counts,
// 11 the diagnosis link and 12 the hidden full code.
constexpr int ProfitColumn = 9;
constexpr int CountsColumn = 10;
constexpr int DiagnoseColumn = 11;
constexpr int FullCodeColumn = 12;
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// The check ignores case, so "buy" also counts; any other mode means the sell ranking.
bool buyMode(const QString &mode)
{
    return mode.compare(QLatin1String("Buy"), Qt::CaseInsensitive) == 0;
}

// Returns zero for a text that NumberText::toFloat gives no value for, and for infinity or NaN.
double numberOr0(const QString &text)
{
    const std::optional<double> value = NumberText::toFloat(text);
    return value && std::isfinite(*value) ? *value : 0;
}

// Draws the ranking lists' cells as rankingCellStyle says, with the mode of the moment.
class RankingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // RankMode is read each time a cell is drawn, so after a mode change a repaint shows the new
    // colours without rebuilding the rows.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The profit always comes from the row's profit column, whichever cell is drawn, so every
        // cell of a gaining row shares its colour.
        const RankingCellStyle style =
            rankingCellStyle(index.siblingAtColumn(ProfitColumn).data().toString(), RankMode, index.row(),
                             index.data().toString());
        if (style.foreground)
            option->palette.setColor(QPalette::Text, *style.foreground);
        if (style.background)
            option->backgroundBrush = *style.background;
        if (style.bold)
            option->font.setBold(true);
    }
};

QTreeWidget *makeList(QWidget *parent, const QString &name)
{
    QTreeWidget *list = MainLayout::plainList(parent, name);
    // Columns keep their set widths instead of the last one stretching to fill the list.
    list->header()->setStretchLastSection(false);
    return list;
}

} // namespace

std::optional<QStringList> rankingRow(const QString &line, int position)
{
    const QStringList fields = SplitFields(line);
    if (fields.size() < RankingFields)
        return std::nullopt;
    // Position is the 0-based line index, shown counting from 1. The short code is six characters
    // of the full code after its first two, so for a first field "XY123456" on the first line the
    // cells start "1", "123456". Blank lines that the caller skips still count, so the numbers
    // follow line positions.
    QStringList cells{QString::number(position + 1), fields.at(0).mid(2, 6)};
    for (int i = 1; i < RankingFields; ++i)
        cells.append(BoundedText(fields.at(i), MaxCellLength));
    // Thirteen cells in all, matching the thirteen columns of addRankingColumns; fields after the
    // tenth are ignored.
    cells << DiagnoseText << BoundedText(fields.at(0), MaxCellLength);
    return cells;
}

std::optional<QStringList> ratingCounts(const QString &cell)
{
    QString text = cell;
    // For "买:12 观:3 卖:0" the labels are removed, leaving "12 3 0", which splits into three counts.
    // Any other number of parts, or a part longer than the chart's limit, gives nothing.
    for (const QString &label : {QStringLiteral("买:"), QStringLiteral("观:"), QStringLiteral("卖:")})
        text.remove(label);
    const QStringList counts = text.split(u' ', Qt::SkipEmptyParts);
    if (counts.size() != 3)
        return std::nullopt;
    for (const QString &count : counts) {
        if (count.size() > TRatingChart::MaxCountLength)
            return std::nullopt;
    }
    return counts;
}

RankingCellStyle rankingCellStyle(const QString &profit, const QString &mode, int rowIndex, const QString &cellText)
{
    RankingCellStyle style;
    // "3.5%" gives 3.5, which is a gain: red text in Buy mode, blue otherwise. A zero, negative or
    // unreadable profit keeps the default colour.
    if (numberOr0(QString(profit).remove(u'%').trimmed()) > 0)
        style.foreground = mode == QLatin1String("Buy") ? Red : Blue;
    // Even rows (0, 2, ...) get a pale background, which gives alternating stripes.
    if (rowIndex % 2 == 0)
        style.background = QColor(249, 249, 249);
    // The diagnosis link is blue and bold whatever the profit.
    if (cellText.trimmed() == DiagnoseText) {
        style.foreground = Blue;
        style.bold = true;
    }
    return style;
}

TWhatBuyPage::TWhatBuyPage(QWidget *page, QObject *parent)
    : QObject(parent)
{
    // The page must already have a vertical layout, since the cast is not checked.
    auto *layout = static_cast<QVBoxLayout *>(page->layout());

    QWidget *head = MainLayout::paleRow(page, 28);
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(6, 2, 6, 2);
    buyorsellab = new QLabel(head);
    buyorsellab->setObjectName(QStringLiteral("buyorsellab"));
    QPalette labelPalette = buyorsellab->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    buyorsellab->setPalette(labelPalette);
    headLayout->addWidget(buyorsellab);
    headLayout->addStretch(1);
    buyday1 = new QPushButton(QStringLiteral("刷新排行"), head);
    buyday1->setObjectName(QStringLiteral("buyday1"));
    headLayout->addWidget(buyday1);
    layout->addWidget(head);

    calResult = new QTabWidget(page);
    calResult->setObjectName(QStringLiteral("calResult"));
    calResult->setFixedHeight(248);
    static const QStringList designCaptions{QStringLiteral("近1日"), QStringLiteral("近3日"), QStringLiteral("近5日"),
                                            QStringLiteral("近10日"), QStringLiteral("近20日"), QStringLiteral("近30日")};
    // One delegate serves all six lists. The event filter on each viewport, together with
    // m_viewports, tells which tab a press came from.
    auto *delegate = new RankingDelegate(this);
    for (int i = 0; i < Periods; ++i) {
        auto *tab = new QWidget(calResult);
        tab->setObjectName(TabNames.at(i));
        QVBoxLayout *tabLayout = MainLayout::plainVBox(tab);
        QTreeWidget *list = makeList(tab, QStringLiteral("SBList%1").arg(i + 1));
        list->setItemDelegate(delegate);
        addRankingColumns(list);
        list->viewport()->installEventFilter(this);
        m_viewports[i] = list->viewport();
        tabLayout->addWidget(list);
        // setModeTexts replaces these captions once a mode is chosen.
        calResult->addTab(tab, designCaptions.at(i));
        SBList[i] = list;
    }
    layout->addWidget(calResult);

    QWidget *caption = MainLayout::paleRow(page, 27);
    auto *captionLayout = new QHBoxLayout(caption);
    captionLayout->setContentsMargins(6, 1, 6, 1);
    captionLayout->addWidget(new QLabel(QStringLiteral("基本面分析"), caption));
    captionLayout->addStretch(1);
    commendbuy = new QPushButton(QStringLiteral("近期机构推荐买入的股票"), caption);
    commendbuy->setObjectName(QStringLiteral("commendbuy"));
    commendsel = new QPushButton(QStringLiteral("近期机构推荐卖出的股票"), caption);
    commendsel->setObjectName(QStringLiteral("commendsel"));
    captionLayout->addWidget(commendbuy);
    captionLayout->addWidget(commendsel);
    layout->addWidget(caption);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    CommendStockInfo = makeList(page, QStringLiteral("CommendStockInfo"));
    CommendStockInfo->setIconSize(QSize(32, 16));
    ReportRows::setColumns(CommendStockInfo, {{QStringLiteral("股票代码"), 95}, {QStringLiteral("发布时间"), 80},
                                              {QStringLiteral("标题"), 200}, {QStringLiteral("评级"), 80},
                                              {QStringLiteral("作者"), 80}, {QStringLiteral("预览"), 80},
                                              {QStringLiteral("阅读"), 80}});
    WholeCells::fitColumn(CommendStockInfo, 0, WholeCells::ShortCodes + WholeCells::FullCodes, true);
    WholeCells::fitColumn(CommendStockInfo, 1, WholeCells::Dates);
    new ReportListHandlers(CommendStockInfo, [] { return ReportListHandlers::ActionColumns{5, 6}; });
    bottom->addWidget(CommendStockInfo, 1);

    rpchart = new QCustomPlot(page);
    rpchart->setObjectName(QStringLiteral("rpchart"));
    rpchart->setFixedWidth(178);
    rpchart->setInteractions({});
    rpchart->legend->setVisible(false);
    rpchart->plotLayout()->insertRow(0);
    // No counts until a stock's come: the row keeps the title's height, so the bars do not move.
    m_title = new QCPTextElement(rpchart, QString());
    m_title->setMinimumSize(0, QFontMetrics(m_title->font()).height());
    rpchart->plotLayout()->addElement(0, 0, m_title);
    // Bars 0, 1 and 2 are buy, watch and sell, drawn in red, blue and green, each with a text mark
    // above it.
    const QColor colours[3] = {Red, Blue, Green};
    for (int i = 0; i < 3; ++i) {
        rpwall[i] = new QCPBars(rpchart->xAxis, rpchart->yAxis);
        rpwall[i]->setPen(QPen(colours[i].darker(130)));
        rpwall[i]->setBrush(colours[i]);
        rpwall[i]->setWidth(0.7);
        m_marks[i] = new QCPItemText(rpchart);
        m_marks[i]->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // Marks may draw outside the axis rect, so the label on the tallest bar is not cut off.
        m_marks[i]->setClipToAxisRect(false);
        m_marks[i]->setVisible(false);
    }
    // With bars 0.7 wide at x 0, 1 and 2, this range leaves a margin on both sides.
    rpchart->xAxis->setRange(-0.6, 2.6);
    rpchart->xAxis->setTicks(false);
    rpchart->yAxis->setRange(0, 1);
    bottom->addWidget(rpchart);
    layout->addLayout(bottom, 1);

    // The refresh button always asks the service again, while a tab change only fills an empty
    // list.
    connect(buyday1, &QPushButton::clicked, this, [this] { buyday1Click(true); });
    connect(calResult, &QTabWidget::currentChanged, this, &TWhatBuyPage::calResultChange);
    connect(commendbuy, &QPushButton::clicked, this, [this] { commendbuyClick(true); });
    connect(commendsel, &QPushButton::clicked, this, [this] { commendbuyClick(false); });
}

void TWhatBuyPage::addRankingColumns(QTreeWidget *list)
{
    // The thirteenth column has no name and a width of 0; it holds the full code and is hidden.
    const QList<QPair<QString, int>> columns{
        {QStringLiteral("序号"), 70},         {QStringLiteral("股票代码"), 75},       {QStringLiteral("股票名称"), 75},
        {QStringLiteral("推荐时间"), 75},     {QStringLiteral("推荐日收盘价"), 85},   {QStringLiteral("最新价"), 70},
        {QStringLiteral("推荐卖出日价格"), 100}, {QStringLiteral("推荐卖出时间"), 85}, {QStringLiteral("持有天数"), 70},
        {QStringLiteral("获利"), 50},         {QStringLiteral("机构评级"), 110},      {QStringLiteral("股票诊断"), 70},
        {QString(), 0}};
    QStringList captions;
    for (const auto &column : columns)
        captions.append(column.first);
    list->setColumnCount(static_cast<int>(captions.size()));
    list->setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, columns.at(i).second);
    list->setColumnHidden(FullCodeColumn, true);
    // Every cell but the name and the diagnosis link holds a figure, a date or a code.
    WholeCells::fitColumns(list, {{0, WholeCells::Counts},
                                  {1, WholeCells::ShortCodes},
                                  {3, WholeCells::Dates},
                                  {4, WholeCells::Prices},
                                  {5, WholeCells::Prices},
                                  {6, WholeCells::Prices},
                                  {7, WholeCells::Dates},
                                  {8, WholeCells::Counts},
                                  {ProfitColumn, WholeCells::Percents},
                                  {10, WholeCells::RatingCounts}});
    // A header click passes the list and the column to ContentListColumnClick.
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [list](int column) { ContentListColumnClick(list, column); });
}

void TWhatBuyPage::setModeTexts()
{
    // This is an exact comparison; WhatBuyProcc sets RankMode to "Buy" or "Sel".
    const bool buy = RankMode == QLatin1String("Buy");
    buyorsellab->setText(buy ? QStringLiteral("以下为近期技术强势股排行，可重点观注")
                             : QStringLiteral("以下为近期技术弱势股排行，请小心持股"));
    for (int i = 0; i < Periods; ++i) {
        // For example, tab 2 in Buy mode reads "近5日技术强股涨幅排行". In Sel mode, columns 6 to 9 get
        // their sell-mode captions.
        calResult->setTabText(i, buy ? QStringLiteral("近%1日技术强股涨幅排行").arg(PeriodDays.at(i))
                                     : QStringLiteral("近%1日技术弱股跌幅排行").arg(PeriodDays.at(i)));
        QTreeWidgetItem *header = SBList[i]->headerItem();
        header->setText(6, buy ? QStringLiteral("推荐卖出日价格") : QStringLiteral("信号终止日价格"));
        header->setText(7, buy ? QStringLiteral("推荐卖出时间") : QStringLiteral("信号终止时间"));
        header->setText(8, buy ? QStringLiteral("持有天数") : QStringLiteral("持续天数"));
        header->setText(9, buy ? QStringLiteral("获利") : QStringLiteral("避亏"));
    }
}

void TWhatBuyPage::clearRankings()
{
    for (QTreeWidget *list : SBList)
        list->clear();
}

void TWhatBuyPage::WhatBuyProcc(const QString &mode)
{
    const bool buy = buyMode(mode);
    RankMode = buy ? QStringLiteral("Buy") : QStringLiteral("Sel");
    ShowSoapStatus(mainFormWidget());
    setModeTexts();
    // An empty reply to the date request ends the call here: the page is not shown and no list
    // changes.
    const QString date = CallSoap(QStringLiteral("getcommenddate"), {UserInfo.UserName, UserInfo.Password, RankMode});
    HideSoapStatus();
    if (date.isEmpty())
        return;
    emit showPageRequested();
    {
        // Choosing the first tab here is not a tab change of the user's.
        const QSignalBlocker blocker(calResult);
        // Without the blocker, currentChanged would call buyday1Click(false) in addition to the
        // forced fetch below.
        calResult->setCurrentIndex(0);
    }
    // If a ranking line cannot be read, the recommendation list stays as it was.
    if (!buyday1Click(true))
        return;
    commendbuyClick(buy);
}

bool TWhatBuyPage::buyday1Click(bool forced)
{
    // Clamps -1 (no current tab) to the first tab.
    const int tab = qBound(0, calResult->currentIndex(), Periods - 1);
    QTreeWidget *list = SBList[tab];
    // An already filled tab is not fetched again unless forced.
    if (list->topLevelItemCount() > 0 && !forced)
        return true;
    ShowSoapStatus(mainFormWidget());
    const QString reply = CallSoap(QStringLiteral("getcommendstocklist"),
                                   {UserInfo.UserName, UserInfo.Password, QString(), RankMode, PeriodDays.at(tab)});
    // An empty reply keeps the old rows and counts as success.
    if (reply.isEmpty()) {
        HideSoapStatus();
        return true;
    }
    list->clear();
    const QStringList lines = SplitLines(reply, MaxRankingRows);
    bool complete = true;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const std::optional<QStringList> cells = rankingRow(lines.at(i), i);
        if (!cells) {
            complete = false;   // the rows before it stay
            break;
        }
        auto *row = new QTreeWidgetItem(*cells);
        list->addTopLevelItem(row);
    }
    HideSoapStatus();
    // Returns false only when a non-blank line had fewer than ten fields.
    return complete;
}

void TWhatBuyPage::calResultChange()
{
    // Fetches only if the new tab's list is empty.
    buyday1Click(false);
}

void TWhatBuyPage::commendbuyClick(bool buy)
{
    ShowSoapStatus(mainFormWidget());
    // In buy mode this picks the three strong-recommendation ratings, and in sell mode the three
    // sell ratings; it is sent as the report request's condition.
    const QString where = buy ? QStringLiteral("(pjtype='强烈推荐A')or(pjtype='强烈推荐B')or(pjtype='强烈推荐')")
                              : QStringLiteral("(pjtype='卖出A')or(pjtype='卖出B')or(pjtype='卖出')");
    const QString reply = CallSoap(QStringLiteral("getcontentlist2"), {UserInfo.UserName, UserInfo.Password,
                                                                       QStringLiteral("543"), QStringLiteral("1"),
                                                                       QString::number(CommendRows), where});
    fillCommendList(reply, CommendRows);
    HideSoapStatus();
}

void TWhatBuyPage::fillCommendList(const QString &reply, int rowsAsked)
{
    // Reads no more than the header lines plus the rows asked for. With fewer than two lines,
    // nothing changes.
    const QStringList lines = SplitLines(reply, ReportHeaderLines + rowsAsked);
    if (lines.size() < 2)
        return;
    // A status other than OK shows the second line as a warning and keeps the old rows.
    if (!IsStatus(lines.at(0), QStringLiteral("OK"))) {
        MessageBox::warning(mainFormWidget(), lines.at(1));
        return;
    }
    CommendStockInfo->clear();
    for (qsizetype i = 4; i < lines.size(); ++i) {
        // A line that is no record gains no row: a copy of the row before it would open
        // another report under this line's place.
        ReportRecord record;
        if (lines.at(i).trimmed().isEmpty() || !readReportRecord(lines.at(i), record))
            continue;
        CommendStockInfo->addTopLevelItem(ReportRows::newReportRow(
            {record.code, record.date, record.title, record.rating, record.writer, PreviewText, ReadText}, record));
    }
}

bool TWhatBuyPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Each viewport belongs to one tab, so the loop finds which list was pressed.
        for (int i = 0; i < Periods; ++i) {
            if (watched != m_viewports[i])
                continue;
            QTreeWidget *list = SBList[i];
            const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
            // After the list has selected the row under the mouse.
            QTimer::singleShot(0, this, [this, list, position] { SBList2MouseDown(list, position); });
        }
    }
    // The filter never consumes the press, so the list still selects and takes focus as usual.
    return QObject::eventFilter(watched, event);
}

void TWhatBuyPage::SBList2MouseDown(QTreeWidget *list, const QPoint &position)
{
    QTreeWidgetItem *row = list->itemAt(position);
    if (!row)
        return;
    const int column = columnAt(list, position.x());
    if (column < 0)
        return;
    if (column == DiagnoseColumn) {
        // The current item, if there is one, supplies the code. The hidden column holds the full
        // code that diagnosis receives through DiagStockCode.
        QTreeWidgetItem *selected = list->currentItem() ? list->currentItem() : row;
        DiagStockCode = selected->text(FullCodeColumn);
        emit diagnosisRequested();
        return;
    }
    // Other cells act only when singleSelectedRow returns the pressed row, so a press that leaves
    // no single selection does nothing.
    if (ReportRows::singleSelectedRow(list) != row)
        return;
    ShowSoapStatus(mainFormWidget());
    // Lists up to StockReportRows of the stock's rated reports. The rating counts are taken from
    // the row before the call.
    const QString where = QStringLiteral("(pjtype<>'无评级')and") + ReportConditions::stockCodeCondition(row->text(1));
    const QString counts = row->text(CountsColumn);
    const QString reply = CallSoap(QStringLiteral("getcontentlist2"), {UserInfo.UserName, UserInfo.Password,
                                                                       QStringLiteral("543"), QStringLiteral("1"),
                                                                       QString::number(StockReportRows), where});
    // The chart is drawn from the row's own counts cell, before the list is filled from the reply.
    showRatingChart(counts);
    fillCommendList(reply, StockReportRows);
    HideSoapStatus();
}

void TWhatBuyPage::clearRatingChart()
{
    for (int i = 0; i < 3; ++i) {
        // The title is kept here; only showRatingChart replaces it, and only when the counts are
        // readable.
        rpwall[i]->data()->clear();
        m_marks[i]->setVisible(false);
    }
}

void TWhatBuyPage::showRatingChart(const QString &cell)
{
    clearRatingChart();
    const std::optional<QStringList> counts = ratingCounts(cell);
    // Unreadable counts leave the chart with no bars, hidden marks, and the earlier title and y
    // range.
    if (counts) {
        m_title->setText(QStringLiteral("买入:") + counts->at(0) + QStringLiteral(" 观望:") + counts->at(1)
                         + QStringLiteral(" 卖出:") + counts->at(2));
        double highest = 0;
        for (int i = 0; i < 3; ++i) {
            const double height = numberOr0(counts->at(i));
            rpwall[i]->addData(i, height);
            m_marks[i]->position->setCoords(i, height);
            m_marks[i]->setText(counts->at(i));
            m_marks[i]->setVisible(true);
            highest = qMax(highest, height);
        }
        // Leaves a fifth of headroom above the tallest bar for its mark: counts of 10, 4 and 2
        // give a range of 0 to 12, and all zeros give 0 to 1.
        rpchart->yAxis->setRange(0, highest > 0 ? highest * 1.2 : 1);
    }
    rpchart->replot();
}

QString TWhatBuyPage::chartTitle() const
{
    return m_title->text();
}

QList<double> TWhatBuyPage::barHeights() const
{
    QList<double> heights;
    for (const QCPBars *bars : rpwall) {
        // Returns an empty list unless every bar holds a point; otherwise it returns the three
        // heights in buy, watch, sell order.
        if (bars->data()->isEmpty())
            return {};
        heights.append(bars->data()->constBegin()->value);
    }
    return heights;
}
