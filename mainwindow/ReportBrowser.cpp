/*
 * Builds the report browser's widgets into the three page areas given to it, then fetches and
 * shows one page of reports at a time. A load goes from a category, a search, a class-list
 * selection or the pager, through LoadReportList, which sets the columns and calls the service, to
 * ShowReportReply, which parses the reply into ContentList. ShowReportReply then snapshots the
 * rows into the hidden OldList and rebuilds the filter list from them. Filtering only ever copies
 * rows back from that snapshot. The shared state CurReportKind, CurPage, PageCount, CurWhere and
 * FilterWhere carries the current query from one load to the next.
 */
#include "ReportBrowser.h"
#include "desktop/WindowOwners.h"

#include "MainLayoutHelpers.h"
#include "ReportState.h"
#include "platform/Clock.h"
#include "ReportActions.h"
#include "ReportRows.h"
#include "ReportListHandlers.h"
#include "ReportText.h"
#include "platform/AppPath.h"
#include "platform/Error.h"
#include "desktop/MessageBox.h"
#include "platform/ShortDate.h"
#include "service/ShareUnit.h"
#include "desktop/SoapStatusUnit.h"
#include "desktop/WholeCells.h"
#include "service/ReplyText.h"
#include "service/UserInfo.h"
#include "service/myFun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ReportConditions;

namespace {

// Cap on the entries put in the page box; the reply's page count itself is not capped.
constexpr int MaxListedPages = 501;
constexpr int NewestDays = 90;
constexpr int FilterPanelWidth = 140;
constexpr int PagerSpacing = 6;
// Role holding each filter entry's tag: "0" for the "全部" entry, "1" for a date, "2" for a writer.
constexpr int TagRole = Qt::UserRole;

using ReportRows::PreviewText;
using ReportRows::ReadText;

// Message boxes of the browser are parented to the main form's widget rather than to the browser's
// areas.
QWidget *messageOwner()
{
    return mainFormWidget();
}

// An empty hint leaves the button without a tooltip.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// Trims before parsing, so " 12 " gives 12; any text that is not an integer, including an empty
// one, gives 0.
int numberOr0(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// The areas are filled in this order, each appending to its own layout.
ReportBrowser::ReportBrowser(QWidget *searchBar, QWidget *classArea, QWidget *listArea, QObject *parent)
    : QObject(parent)
{
    setupSearchBar(searchBar);
    setupClassArea(classArea);
    setupListArea(listArea);
}

// --- layout -------------------------------------------------------------------------------

void ReportBrowser::setupSearchBar(QWidget *area)
{
    // An area that already has a box layout keeps it and gets the widgets appended; otherwise a
    // horizontal one is created.
    auto *layout = qobject_cast<QBoxLayout *>(area->layout());
    if (!layout)
        layout = new QHBoxLayout(area);
    layout->addWidget(new QLabel(QStringLiteral("股票代码(名称)或关键字:"), area));
    SearchKey = new QLineEdit(area);
    SearchKey->setObjectName(QStringLiteral("SearchKey"));
    SearchKey->setToolTip(QStringLiteral("请输入股票代码或名称或关键字"));
    SearchKey->setFixedWidth(160);
    // The filter lets Return or Enter in the key box start the search.
    SearchKey->installEventFilter(this);
    layout->addWidget(SearchKey);
    RetAll = new QCheckBox(QStringLiteral("包含相关资讯"), area);
    RetAll->setObjectName(QStringLiteral("RetAll"));
    layout->addWidget(RetAll);
    SearchButton = makeButton(area, QStringLiteral("SearchButton"), QStringLiteral("查询"));
    connect(SearchButton, &QPushButton::clicked, this, &ReportBrowser::SearchButtonClick);
    layout->addWidget(SearchButton);
    layout->addStretch(1);
    showfilterButton = new QToolButton(area);
    showfilterButton->setObjectName(QStringLiteral("showfilterButton"));
    showfilterButton->setText(QStringLiteral("  筛选器(&F)"));
    showfilterButton->setToolTip(QStringLiteral("过滤"));
    connect(showfilterButton, &QToolButton::clicked, this, &ReportBrowser::showfilterButtonClick);
    layout->addWidget(showfilterButton);
}

void ReportBrowser::setupClassArea(QWidget *area)
{
    auto *layout = qobject_cast<QBoxLayout *>(area->layout());
    if (!layout)
        layout = new QVBoxLayout(area);
    pjSelect = new QWidget(area);
    pjSelect->setObjectName(QStringLiteral("pjSelect"));
    auto *sections = new QHBoxLayout(pjSelect);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(1);
    const QStringList captions{QStringLiteral("买入"), QStringLiteral("观望"), QStringLiteral("卖出"), QStringLiteral("申购")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QToolButton(pjSelect);
        button->setObjectName(QStringLiteral("pjSection%1").arg(i));
        button->setText(captions.at(i));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Section button i fills the class list with ratingSection(i), so the order of the
        // captions must match the section order there.
        connect(button, &QToolButton::clicked, this, [this, i] { showRatingSection(i); });
        sections->addWidget(button);
        sectionButtons.append(button);
    }
    // The rating sections stay hidden until a kind 5 category is opened.
    pjSelect->hide();
    layout->addWidget(pjSelect);

    ClassList = MainLayout::plainList(area, QStringLiteral("ClassList"));
    ClassList->setHeaderLabels({QStringLiteral("分类")});
    ClassList->setColumnWidth(0, 195);
    // Several entries may be selected; ClassListClick turns every selected entry into one term.
    ClassList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ClassList->setToolTip(QStringLiteral("使用Ctrl或SHIFT键进行多选"));
    connect(ClassList, &QTreeWidget::itemClicked, this, &ReportBrowser::ClassListClick);
    layout->addWidget(ClassList, 1);
}

void ReportBrowser::setupListArea(QWidget *area)
{
    auto *layout = qobject_cast<QBoxLayout *>(area->layout());
    if (!layout)
        layout = new QVBoxLayout(area);
    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(lists, 1);

    ContentList = MainLayout::plainList(area, QStringLiteral("ContentList"));
    ContentList->setSelectionMode(QAbstractItemView::SingleSelection);
    ContentList->setIconSize(QSize(32, 16));
    ContentList->header()->setStretchLastSection(false);
    // The action columns are computed at each call from the current kind: the seven-column layouts
    // of kinds 1 and 5 keep the preview and reading cells at 5 and 6, the five-column layout at 3
    // and 4.
    auto *handlers = new ReportListHandlers(ContentList, [] {
        const bool wide = CurReportKind == 1 || CurReportKind == 5;
        return ReportListHandlers::ActionColumns{wide ? 5 : 3, wide ? 6 : 4};
    });
    conpopmenu = handlers->menu();
    lists->addWidget(ContentList, 1);

    filterPanel = new QFrame(area);
    filterPanel->setObjectName(QStringLiteral("filterPanel"));
    filterPanel->setFixedWidth(FilterPanelWidth);
    auto *filterLayout = new QVBoxLayout(filterPanel);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterList = MainLayout::plainList(filterPanel, QStringLiteral("filterList"));
    filterList->setHeaderLabels({QStringLiteral("过滤")});
    filterList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Checking an entry emits itemChanged; the flag keeps a rebuild of the list from running the
    // filter.
    connect(filterList, &QTreeWidget::itemChanged, this, [this] {
        if (!m_fillingFilterList)
            filterListClick();
    });
    filterLayout->addWidget(filterList);
    lists->addWidget(filterPanel);

    OldList = MainLayout::plainList(area, QStringLiteral("OldList"));
    OldList->hide();

    auto *pager = new QHBoxLayout;
    pager->setContentsMargins(4, 2, 4, 2);
    // The list area lays its parts out edge to edge; the pager's texts and buttons need room.
    pager->setSpacing(PagerSpacing);
    CurrPageCaption = new QLabel(area);
    CurrPageCaption->setObjectName(QStringLiteral("CurrPageCaption"));
    CurrPageCaption->setTextFormat(Qt::PlainText);
    pager->addWidget(CurrPageCaption);
    pager->addStretch(1);
    pager->addWidget(new QLabel(QStringLiteral("跳转到第"), area));
    PageList = new QComboBox(area);
    PageList->setObjectName(QStringLiteral("PageList"));
    PageList->setEditable(true);
    PageList->setFixedWidth(60);
    pager->addWidget(PageList);
    pager->addWidget(new QLabel(QStringLiteral("页"), area));
    jumpButton = makeButton(area, QStringLiteral("bsSkinButton6"), QStringLiteral("跳转"));
    previousButton = makeButton(area, QStringLiteral("bsSkinButton4"), QStringLiteral("上一页"), QStringLiteral("上翻一页"));
    nextButton = makeButton(area, QStringLiteral("bsSkinButton5"), QStringLiteral("下一页"), QStringLiteral("下翻一页"));
    connect(jumpButton, &QPushButton::clicked, this, &ReportBrowser::bsSkinButton6Click);
    connect(previousButton, &QPushButton::clicked, this, &ReportBrowser::bsSkinButton4Click);
    connect(nextButton, &QPushButton::clicked, this, &ReportBrowser::bsSkinButton5Click);
    pager->addWidget(jumpButton);
    pager->addWidget(previousButton);
    pager->addWidget(nextButton);
    layout->addLayout(pager);
}

// --- loading ------------------------------------------------------------------------------

bool ReportBrowser::LoadReportList(int kind, const QString &page, const QString &where)
{
    // The where is kept so that the pager and class list reload with the same category condition.
    CurWhere = where;
    CurReportKind = kind;

    // The list is emptied and its columns set before the request, so a failed reply leaves an
    // empty list with the new headers.
    ContentList->clear();
    if (kind == 1 || kind == 5) {
        ReportRows::setColumns(ContentList, {{QStringLiteral("股票代码"), 100}, {QStringLiteral("发布时间"), 80},
                                             {QStringLiteral("标题"), 255}, {QStringLiteral("评级"), 100},
                                             {QStringLiteral("发布机构"), 100}, {PreviewText, 70}, {QStringLiteral("电子阅读"), 70}});
    } else {
        ReportRows::setColumns(ContentList, {{QStringLiteral("标题"), 455}, {QStringLiteral("发布时间"), 80},
                                             {QStringLiteral("发布机构"), 100}, {PreviewText, 70}, {QStringLiteral("电子阅读"), 70}});
    }
    fitFigureColumns(kind);

    // requestWhere may write back to FilterWhere: an empty filter becomes "(1=1)", and a keyword
    // condition empties it.
    const QString sentWhere = requestWhere(where, FilterWhere);
    ShowSoapStatus(messageOwner());
    // The page and row count go as text; the fixed "543" is passed through unchanged.
    const QString reply = CallSoap(QStringLiteral("getcontentlist2"),
                                   {UserInfo.UserName, UserInfo.Password, QStringLiteral("543"), page,
                                    QString::number(ReportPageRows), sentWhere});
    HideSoapStatus();
    return ShowReportReply(kind, reply);
}

bool ReportBrowser::ShowReportReply(int kind, const QString &reply)
{
    ContentList->clear();
    if (reply.trimmed().isEmpty())
        return false;

    // A page shows the rows it asked for; the rest of a longer answer is never split.
    const QStringList lines = SplitLines(reply, ReportHeaderLines + ReportPageRows);
    // The reply's first line is the status and the second its message; anything shorter is a
    // failure with the list left empty.
    if (lines.size() < 2)
        return false;
    // A status other than "OK" shows the second line as a warning and leaves the pager as it was.
    if (!IsStatus(lines.at(0), QStringLiteral("OK"))) {
        MessageBox::warning(messageOwner(), lines.at(1));
        return false;
    }
    if (lines.size() < 4)
        return false;

    setPageListFromReply(lines.at(2), lines.at(3));
    // The searched stock's rows gather at the top, in reply order. The rows go into the list
    // together, so that it lays itself out once.
    const QString searchedCode = SearchKey->text();
    QList<QTreeWidgetItem *> searched;
    QList<QTreeWidgetItem *> others;
    for (qsizetype i = 4; i < lines.size(); ++i) {
        // A line that is no record (fewer than seven fields) gains no row: a row of the line
        // before it would show, and open, another report.
        ReportRecord record;
        if (!readReportRecord(lines.at(i), record))
            continue;
        QTreeWidgetItem *row = makeReportRow(kind, record);
        // Only the seven-column layouts have the code in column 0, so in the others no row is ever
        // moved to the top.
        const bool isSearched = row->text(0) == record.code && record.code == searchedCode;
        (isSearched ? searched : others).append(row);
    }
    ContentList->addTopLevelItems(searched + others);
    // The snapshot and the filter entries are both taken from the list just filled, so filtering
    // starts from this page's rows.
    fillOldList();
    fillFilterList();
    return true;
}

// The page and the page count are numbers, and the pager shows them as read (0 for a line
// that is no number): a line of the reply itself never reaches the window's layout.
void ReportBrowser::setPageListFromReply(const QString &page, const QString &pageCount)
{
    // Either value falls to 0 when its line is no number, and with PageCount 0 the pager's buttons
    // do nothing.
    CurPage = numberOr0(page);
    PageCount = numberOr0(pageCount);
    CurrPageCaption->setText(QString::number(CurPage) + u'/' + QString::number(PageCount));
    PageList->clear();
    QStringList pages;
    // With a page count of 800, for example, the box lists pages 1 to 501; pages past that can
    // still be typed in.
    for (int i = 1; i <= PageCount && i <= MaxListedPages; ++i)
        pages.append(QString::number(i));
    PageList->addItems(pages);
    // The edit text is set after the items, so the box shows the current page even when it lies
    // beyond the listed ones.
    PageList->setEditText(QString::number(CurPage));
}

void ReportBrowser::fitFigureColumns(int kind)
{
    // In the lists of one stock's reports the code is the first cell, beside the row's pictures.
    if (kind == 1 || kind == 5)
        WholeCells::fitColumn(ContentList, 0, WholeCells::ShortCodes + WholeCells::FullCodes, true);
    WholeCells::fitColumn(ContentList, 1, WholeCells::Dates);
}

QTreeWidgetItem *ReportBrowser::makeReportRow(int kind, const ReportRecord &record) const
{
    QStringList cells;
    // The cell order must match the headers set in LoadReportList and the columns fillFilterList
    // reads: date at 1, writer at 4 or 2.
    if (kind == 1 || kind == 5)
        cells = {record.code, record.date, record.title, record.rating, record.writer, PreviewText, ReadText};
    else
        cells = {record.title, record.date, record.writer, PreviewText, ReadText};
    return ReportRows::newReportRow(cells, record);
}

void ReportBrowser::fillOldList()
{
    // The column count follows ContentList so that copied rows keep all their cells.
    OldList->clear();
    OldList->setColumnCount(ContentList->columnCount());
    QList<QTreeWidgetItem *> copies;
    copies.reserve(ContentList->topLevelItemCount());
    for (int i = 0; i < ContentList->topLevelItemCount(); ++i)
        copies.append(ReportRows::copyRow(ContentList->topLevelItem(i)));
    OldList->addTopLevelItems(copies);
}

void ReportBrowser::fillFilterList()
{
    // Entries are built outside the tree and added in one call, with the flag raised for the whole
    // rebuild.
    m_fillingFilterList = true;
    filterList->clear();
    QStringList captions;   // the entries after "全部"
    QList<QTreeWidgetItem *> entries;
    // Every entry is checkable and starts unchecked; the "全部" entry is left out of the captions so
    // it never hides a value.
    auto add = [&entries, &captions](const QString &caption, const QString &tag) {
        auto *entry = new QTreeWidgetItem({caption});
        entries.append(entry);
        entry->setData(0, TagRole, tag);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(0, Qt::Unchecked);
        if (tag != QLatin1String("0"))
            captions.append(caption);
    };
    // A value is skipped when any earlier caption starts with it, ignoring case, so repeated dates
    // and writers appear once; an empty value is skipped once any caption exists.
    auto present = [&captions](const QString &text) {
        for (const QString &caption : captions) {
            if (caption.startsWith(text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    add(QStringLiteral("全部"), QStringLiteral("0"));
    // The writer sits in column 4 of the seven-column layout and column 2 of the five-column one.
    const int writerColumn = CurReportKind == 1 || CurReportKind == 5 ? 4 : 2;
    for (int i = 0; i < ContentList->topLevelItemCount(); ++i) {
        const QString date = ContentList->topLevelItem(i)->text(1);
        if (!present(date))
            add(date, QStringLiteral("1"));
    }
    for (int i = 0; i < ContentList->topLevelItemCount(); ++i) {
        const QString writer = ContentList->topLevelItem(i)->text(writerColumn);
        if (!present(writer))
            add(writer, QStringLiteral("2"));
    }
    // All dates come before all writers, each group in list order.
    filterList->addTopLevelItems(entries);
    m_fillingFilterList = false;
}

// --- categories ---------------------------------------------------------------------------

void ReportBrowser::fillClassList(const QStringList &entries)
{
    ClassList->clear();
    for (const QString &entry : entries) {
        auto *item = new QTreeWidgetItem(ClassList, {entry});
        item->setIcon(0, ReportRows::picture(ReportRows::StarImage));
    }
}

void ReportBrowser::openCategory(Category which)
{
    const CategoryInfo info = category(which);
    // The rating section buttons are shown only for kind 5.
    pjSelect->setVisible(info.kind == 5);
    emit showPageRequested();

    QStringList entries;
    bool listReadable = true;
    switch (info.classSource) {
    case ClassSource::NewestDates:
        entries = {QStringLiteral("最新报告")};
        break;
    case ClassSource::Fund:
        entries = {QStringLiteral("基金报告")};
        break;
    case ClassSource::BuyRatings:
        entries = ratingSection(0);
        break;
    // A missing or unreadable writer.ini still gives "全部" and a load, unlike the Writers and
    // Trades sources.
    case ClassSource::AllAndWriters: {
        QStringList writers;
        readClassListFile(AppPath + QStringLiteral("writer.ini"), writers);
        entries = QStringList{QStringLiteral("全部")} + writers;
        break;
    }
    case ClassSource::Writers:
        listReadable = readClassListFile(AppPath + QStringLiteral("writer.ini"), entries);
        break;
    case ClassSource::Trades:
        listReadable = readClassListFile(AppPath + QStringLiteral("trade.ini"), entries);
        break;
    }
    fillClassList(entries);
    // Without its list the category has nothing to offer: the report list stays as it was, and
    // so do the conditions the pager goes on with.
    if (!listReadable)
        return;
    // Opening a category drops any earlier condition and class-list filter and starts at page 1.
    CurWhere.clear();
    FilterWhere.clear();
    const bool loaded = LoadReportList(info.kind, QStringLiteral("1"), info.condition);
    // The date entries depend on the loaded rows, so they replace the single entry only after a
    // successful load.
    if (which == Category::Newest && loaded)
        fillNewestDates();
}

void ReportBrowser::fillNewestDates()
{
    // With no rows the class list keeps only "最新报告".
    if (ContentList->topLevelItemCount() == 0)
        return;
    QDate base;
    // The newest date is read from the top row's date cell; a cell that does not parse falls back
    // to today.
    try {
        base = ShortDate::strToDateTime(ContentList->topLevelItem(0)->text(1)).date();
    } catch (const Error &) {
        base = Clock::today();
    }
    QStringList entries{QStringLiteral("最新报告")};
    // Ninety dates counting back from the base, newest first: the base day, the day before it, and
    // so on down to 89 days earlier.
    for (int day = 0; day < NewestDays; ++day)
        entries.append(base.addDays(-day).toString(QStringLiteral("yyyy-MM-dd")));
    fillClassList(entries);
}

void ReportBrowser::NewReportProcc() { openCategory(Category::Newest); }
void ReportBrowser::OrganReportProcc() { openCategory(Category::Organ); }
void ReportBrowser::econReportProcc() { openCategory(Category::Econ); }
void ReportBrowser::otherReportProcc() { openCategory(Category::Other); }
void ReportBrowser::fundReportProcc() { openCategory(Category::Fund); }
void ReportBrowser::StockRankReportProcc() { openCategory(Category::StockRank); }
void ReportBrowser::investCommendReportProcc() { openCategory(Category::InvestCommend); }
void ReportBrowser::investGroupReportProcc() { openCategory(Category::InvestGroup); }
void ReportBrowser::industryReportProcc() { openCategory(Category::Industry); }
void ReportBrowser::organAnalyseReportProcc() { openCategory(Category::OrganAnalyse); }

void ReportBrowser::showRatingSection(int section)
{
    fillClassList(ratingSection(section));
}

// --- class list, filter list, search ------------------------------------------------------

void ReportBrowser::ClassListClick()
{
    // The filter and page are reset even for kind 4, which then returns without loading, so the
    // list stays as it was.
    FilterWhere.clear();
    CurPage = 1;
    if (CurReportKind == 4)
        return;
    QStringList terms;
    for (int i = 0; i < ClassList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = ClassList->topLevelItem(i);
        if (!entry->isSelected())
            continue;
        // Entries whose term is empty ("最新报告", "全部") add nothing; with no terms the filter stays
        // empty and requestWhere uses "(1=1)".
        const QString term = classTerm(CurReportKind, entry->text(0));
        if (!term.isEmpty())
            terms.append(term);
    }
    // CurWhere is kept as the category condition; the selected entries narrow it only through
    // FilterWhere.
    FilterWhere = joinTerms(terms);
    LoadReportList(CurReportKind, QStringLiteral("1"), CurWhere);
}

void ReportBrowser::copyOldRows(const std::function<bool(const QTreeWidgetItem *)> &wanted)
{
    for (int i = 0; i < OldList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = OldList->topLevelItem(i);
        if (wanted(row))
            ContentList->addTopLevelItem(ReportRows::copyRow(row));
    }
}

void ReportBrowser::filterListClick()
{
    if (filterList->topLevelItemCount() == 0)
        return;
    // A checked "全部" entry wins over every other entry and restores the whole snapshot.
    if (filterList->topLevelItem(0)->checkState(0) == Qt::Checked) {
        ContentList->clear();
        copyOldRows([](const QTreeWidgetItem *) { return true; });
        return;
    }
    QStringList ticked;
    for (int i = 1; i < filterList->topLevelItemCount(); ++i) {
        if (filterList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(filterList->topLevelItem(i)->text(0));
    }
    // With nothing checked the list is left as it is, not emptied.
    if (ticked.isEmpty())
        return;
    ContentList->clear();
    for (const QString &caption : ticked) {
        copyOldRows([&caption](const QTreeWidgetItem *row) {
            // Column 0 is never compared; a cell must equal the caption whole, ignoring case. Rows
            // are copied caption by caption, in snapshot order within each.
            for (int column = 1; column < row->columnCount(); ++column) {
                if (row->text(column).compare(caption, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        });
    }
}

void ReportBrowser::showfilterButtonClick()
{
    // isVisibleTo the parent reads the panel's own shown state, so the toggle works even while the
    // page itself is hidden.
    const bool show = !filterPanel->isVisibleTo(filterPanel->parentWidget());
    filterPanel->setVisible(show);
    // The width is pinned to 0 when hidden and back to the fixed width when shown, so the report
    // list takes or gives up the room.
    filterPanel->setFixedWidth(show ? FilterPanelWidth : 0);
}

void ReportBrowser::SearchButtonClick()
{
    try {
        emit hideSuggestionsRequested();
        const QString key = SearchKey->text().trimmed();
        if (key.isEmpty()) {
            MessageBox::information(messageOwner(), QStringLiteral("关键字不能为空"));
            SearchKey->setFocus();
            return;
        }
        // A key that is not an integer always searches as a keyword, whatever the checkbox said.
        if (!TFun::IsInteger(key))
            RetAll->setChecked(true);
        fillClassList({QStringLiteral("关键字搜索")});
        // A search always uses the seven-column layout of kind 1, so its rows show code and
        // rating.
        CurReportKind = 1;
        CurWhere.clear();
        FilterWhere.clear();
        if (RetAll->isChecked())
            LoadReportList(1, QStringLiteral("1"), keywordCondition(key));
        else
            LoadReportList(1, QStringLiteral("1"), stockCodeCondition(key));
    } catch (const std::exception &) {
        // A failed search ends silently.
    }
}

// --- pager --------------------------------------------------------------------------------

void ReportBrowser::bsSkinButton4Click()
{
    // Going back needs a current page above 1 that does not exceed the page count; CurPage is
    // changed before the load.
    if (PageCount >= CurPage && CurPage > 1) {
        --CurPage;
        LoadReportList(CurReportKind, QString::number(CurPage), CurWhere);
    }
}

void ReportBrowser::bsSkinButton5Click()
{
    // Going forward needs a current page of at least 1 below the page count, so after a reply with
    // count 0 it does nothing.
    if (CurPage > 0 && CurPage < PageCount) {
        ++CurPage;
        LoadReportList(CurReportKind, QString::number(CurPage), CurWhere);
    }
}

void ReportBrowser::bsSkinButton6Click()
{
    // Typed text that is no positive integer, such as "abc" or "0", only gives the warning.
    const int page = numberOr0(PageList->currentText());
    if (page <= 0) {
        MessageBox::warning(messageOwner(), QStringLiteral("请输入正确的数值"));
        return;
    }
    // Before any load (kind 0) a valid page number is accepted but nothing is loaded.
    if (CurReportKind > 0)
        LoadReportList(CurReportKind, QString::number(page), CurWhere);
}

bool ReportBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SearchKey && event->type() == QEvent::KeyPress) {
        // Every key press in the box unchecks "包含相关资讯", so a search started with Enter searches by
        // stock code unless the key is not an integer.
        RetAll->setChecked(false);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchButtonClick();
            // Returning true keeps the Enter key from reaching the line edit.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
