/*
 * Builds and runs the index forecast page: a chart browser, a row of opinion buttons with a date
 * edit, and a report list, stacked in the page's vertical layout. A date change, an opinion button
 * and a showing of an empty page all go through DpDateChange, which pulls weekend dates back to
 * the Friday before calling loadReports. loadReports asks the service for one day's reports,
 * filtered by the condition from indexReportWhere. It fills the list with rows captioned through
 * opinionCaption and loads that day's chart page only when rows arrived. setOpinion stores the
 * filter in IndexOpinion, and every later load reads it until another button changes it.
 */
#include "IndexReportPage.h"

#include "MainLayoutHelpers.h"
#include "MainUnit.h"
#include "ReportListHandlers.h"
#include "ReportRows.h"
#include "ReportText.h"
#include "desktop/MessageBox.h"
#include "desktop/ServiceWebPage.h"
#include "desktop/SoapStatusUnit.h"
#include "desktop/WindowOwners.h"
#include "platform/Clock.h"
#include "desktop/WholeCells.h"
#include "platform/ShortDate.h"
#include "service/ReplyText.h"
#include "service/ServiceHost.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

using ReportRows::PreviewText;
using ReportRows::ReadText;
// Path on the service host of the chart page; chartPageAddress adds the date query to it.
const QString ChartPagePath = QStringLiteral("/member/modules/stock/pro/dp/dp.php");
// Least field count of a report line; loadReports stops at the first line with fewer.
constexpr int RecordFields = 8;

} // namespace

// An opinion of d, p or k in any letter case selects guessindex 1, 2 or 3; anything else, the
// empty string included, keeps every guessindex above 0. For P and a day D it gives
// (guessindex=2)and(pubdate>=UNIX_TIMESTAMP('D 00:00:00'))and(pubdate<=UNIX_TIMESTAMP('D
// 23:59:59')), so the whole day matches.
QString indexReportWhere(const QString &opinion, const QDate &day)
{
    const QString lower = opinion.toLower();
    QString guess = QStringLiteral("(guessindex>0)");
    if (lower == QLatin1String("d"))
        guess = QStringLiteral("(guessindex=1)");
    else if (lower == QLatin1String("p"))
        guess = QStringLiteral("(guessindex=2)");
    else if (lower == QLatin1String("k"))
        guess = QStringLiteral("(guessindex=3)");
    // The day is written with a fixed yyyy-MM-dd pattern, whatever short date format the date edit
    // shows.
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    return guess + QStringLiteral("and(pubdate>=UNIX_TIMESTAMP('") + d + QStringLiteral(" 00:00:00")
        + QStringLiteral("'))and(pubdate<=UNIX_TIMESTAMP('") + d + QStringLiteral(" 23:59:59") + QStringLiteral("'))");
}

// The match is exact, so values such as " 1" or "01" get an empty caption.
QString opinionCaption(const QString &guessindex)
{
    if (guessindex == QLatin1String("-1"))
        return QStringLiteral("无观点");
    if (guessindex == QLatin1String("1"))
        return QStringLiteral("看多");
    if (guessindex == QLatin1String("2"))
        return QStringLiteral("看平");
    if (guessindex == QLatin1String("3"))
        return QStringLiteral("看空");
    return {};
}

// The page must already have a QVBoxLayout; the caption row, chart, tool row and list are added to
// it top to bottom.
TIndexReportPage::TIndexReportPage(QWidget *page, QObject *parent)
    : QObject(parent)
{
    auto *layout = static_cast<QVBoxLayout *>(page->layout());

    QWidget *caption = MainLayout::paleRow(page, 24);
    auto *captionLayout = new QHBoxLayout(caption);
    captionLayout->setContentsMargins(6, 0, 6, 0);
    captionLayout->addWidget(new QLabel(QStringLiteral("图表"), caption));
    captionLayout->addStretch(1);
    layout->addWidget(caption);

    DpBrowser = new QWebEngineView(page);
    DpBrowser->setObjectName(QStringLiteral("DpBrowser"));
    // The chart keeps 248 pixels; the list below takes all remaining height through its stretch of
    // 1.
    DpBrowser->setFixedHeight(248);
    DpBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // Script errors of the chart page neither stop its scripts nor show anything.
    auto *webPage = new ServiceWebPage(DpBrowser);
    webPage->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    DpBrowser->setPage(webPage);
    layout->addWidget(DpBrowser);

    QWidget *tools = MainLayout::paleRow(page, 32);
    auto *toolLayout = new QHBoxLayout(tools);
    toolLayout->setContentsMargins(6, 2, 6, 2);
    toolLayout->addWidget(new QLabel(QStringLiteral("机构观点："), tools));
    // Each button is parented to the tool row and appended in call order, so the row reads label,
    // 看多, 看平, 看空, then the date.
    auto button = [tools, toolLayout](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, tools);
        b->setObjectName(name);
        toolLayout->addWidget(b);
        return b;
    };
    bsSkinButton1 = button(QStringLiteral("bsSkinButton1"), QStringLiteral("看多"));
    bsSkinButton2 = button(QStringLiteral("bsSkinButton2"), QStringLiteral("看平"));
    bsSkinButton3 = button(QStringLiteral("bsSkinButton3"), QStringLiteral("看空"));
    DpDate = new QDateEdit(tools);
    DpDate->setObjectName(QStringLiteral("DpDate"));
    DpDate->setDisplayFormat(ShortDate::format());
    DpDate->setCalendarPopup(true);
    // Set before the dateChanged connection below, so starting at today loads nothing; the first
    // load comes from a showing or a button.
    DpDate->setDate(Clock::now().date());
    toolLayout->addWidget(DpDate);
    toolLayout->addStretch(1);
    layout->addWidget(tools);

    DpList = new QTreeWidget(page);
    DpList->setObjectName(QStringLiteral("DpList"));
    DpList->setRootIsDecorated(false);
    DpList->setUniformRowHeights(true);
    DpList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DpList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DpList->setIconSize(QSize(32, 16));
    DpList->header()->setStretchLastSection(false);
    // Six columns; the preview and read columns at indexes 4 and 5 are the action columns handed
    // to ReportListHandlers below.
    ReportRows::setColumns(DpList, {{QStringLiteral("观点"), 100}, {QStringLiteral("发布时间"), 80},
                                    {QStringLiteral("标题"), 300}, {QStringLiteral("作者"), 80},
                                    {QStringLiteral("预览"), 80}, {QStringLiteral("阅读"), 80}});
    WholeCells::fitColumn(DpList, 1, WholeCells::Dates);
    new ReportListHandlers(DpList, [] { return ReportListHandlers::ActionColumns{4, 5}; });
    layout->addWidget(DpList, 1);

    connect(DpDate, &QDateEdit::dateChanged, this, &TIndexReportPage::DpDateChange);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TIndexReportPage::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TIndexReportPage::bsSkinButton2Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &TIndexReportPage::bsSkinButton3Click);
}

// Joins the service address of ChartPagePath with one date item in the short date format and
// returns it fully percent-encoded.
QString TIndexReportPage::chartPageAddress(const QDate &date)
{
    QUrl url(serviceUrl(ChartPagePath));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("date"), ShortDate::dateToStr(date));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void TIndexReportPage::DpDateChange()
{
    // Nothing loads before login; the chosen date stays in the edit.
    if (!LoggedIn)
        return;
    // That exact text resets the edit to today; the reset fires this handler again, and that call
    // loads.
    if (DpDate->text() == QLatin1String("1989-09-09")) {
        DpDate->setDate(Clock::now().date());
        return;
    }
    // Setting the date fires this handler again, for the Friday.
    const int weekday = DpDate->date().dayOfWeek();
    // A Sunday steps back two days and a Saturday one, both to the Friday; the load happens in the
    // re-entered call, and the return here keeps it to one load.
    if (weekday == Qt::Sunday) {
        DpDate->setDate(DpDate->date().addDays(-2));
        return;
    }
    if (weekday == Qt::Saturday) {
        DpDate->setDate(DpDate->date().addDays(-1));
        return;
    }
    loadReports();
}

void TIndexReportPage::loadReports()
{
    // Read once, so the report query and the chart address use the same day.
    const QDate day = DpDate->date();
    // The status shows while CallSoap produces its reply string; the list is cleared only after
    // that, so an empty or failed reply leaves it empty.
    ShowSoapStatus(mainFormWidget());
    const QString reply = CallSoap(QStringLiteral("getcontentlist2"),
                                   {UserInfo.UserName, UserInfo.Password, QStringLiteral("543"), QStringLiteral("1"),
                                    QString::number(ReportPageRows), indexReportWhere(IndexOpinion, day)});
    DpList->clear();
    HideSoapStatus();
    if (reply.trimmed().isEmpty())
        return;
    const QStringList lines = SplitLines(reply, ReportHeaderLines + ReportPageRows);
    if (lines.size() < 2)
        return;
    if (!IsStatus(lines.at(0), QStringLiteral("OK"))) {
        MessageBox::warning(mainFormWidget(), lines.at(1));
        return;
    }
    for (qsizetype i = 4; i < lines.size(); ++i) {
        // A line of fewer fields ends the list where it stands.
        ReportRecord record;
        // A line that has enough fields but that readReportRecord rejects also ends the list.
        if (SplitFields(lines.at(i)).size() < RecordFields || !readReportRecord(lines.at(i), record))
            break;
        // Each row shows opinion caption, date, title and writer plus the fixed preview and read
        // texts, and carries the whole record for the list handlers.
        DpList->addTopLevelItem(ReportRows::newReportRow(
            {opinionCaption(record.guessindex), record.date, record.title, record.writer, PreviewText, ReadText}, record));
    }
    // With no rows the chart keeps the page it showed before.
    if (DpList->topLevelItemCount() > 0)
        DpBrowser->load(QUrl(chartPageAddress(day)));
}

void TIndexReportPage::setOpinion(const QString &opinion)
{
    // The filter is kept even when not logged in and applies at the next load.
    IndexOpinion = opinion;
    DpDateChange();
}

// Each button sets its letter and reloads the current date at once.
void TIndexReportPage::bsSkinButton1Click() { setOpinion(QStringLiteral("d")); }
void TIndexReportPage::bsSkinButton2Click() { setOpinion(QStringLiteral("p")); }
void TIndexReportPage::bsSkinButton3Click() { setOpinion(QStringLiteral("k")); }

// Only an empty list loads, so another showing keeps the rows; a day without reports asks the
// service again at every showing.
void TIndexReportPage::IndexReportPageShow()
{
    if (DpList->topLevelItemCount() == 0)
        DpDateChange();
}
