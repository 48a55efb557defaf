#include "HostileCases.h"

#include "charts/DrawStockUnit.h"
#include "charts/MyStockUnit.h"
#include "charts/RatingChart.h"
#include "desktop/LoginForm.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportActions.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportRows.h"
#include "mainwindow/WhatBuyPage.h"
#include "support/LoginDriver.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Just over the reply buffer of 2,048,000 bytes: the most a reply may hold.
constexpr qsizetype InCap = 2'040'000;
constexpr qsizetype Mb20 = 20'000'000;

// The rows of a list as the user sees them.
void readList(const QTreeWidget *list, HostileSeen &seen)
{
    seen.rows = list->topLevelItemCount();
    for (int i = 0; i < seen.rows; ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        for (int column = 0; column < list->columnCount(); ++column) {
            if (!list->isColumnHidden(column))
                seen.longestText = std::max(seen.longestText, row->text(column).size());
        }
    }
    seen.firstText = seen.rows > 0 ? list->topLevelItem(0)->text(0) : QString();
    for (int i = 0; i < seen.rows; ++i)
        seen.firstCells.append(list->topLevelItem(i)->text(0));
}

QString repeated(const QString &unit, qsizetype bytes)
{
    return unit.repeated(std::max<qsizetype>(1, bytes / unit.toUtf8().size()));
}

// --- drivers ---------------------------------------------------------------------------------

const HostileDriver ReportList{
    QStringLiteral("report list"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();   // 最新报告
        readList(form.Reports->ContentList, seen);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the newest reports list no row");
    }};

const HostileDriver RankingList{
    QStringLiteral("ranking list"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("N30"))->trigger();
        readList(form.WhatBuy->SBList[0], seen);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the ranking lists no stock");
    }};

const HostileDriver MyStockList{
    QStringLiteral("my stocks"),
    [](TMainForm &form, HostileSeen &seen) {
        if (!MyStockForm)
            MyStockForm = new TMyStockForm(&form);
        MyStockForm->RefreshButtonClick();
        MyStockForm->RefreshListButtonClick();
        readList(MyStockForm->MyStockListview, seen);
    },
    [](const HostileSeen &seen) {
        return seen.firstCells.contains(QStringLiteral("600000")) ? QString()
                                                                  : QStringLiteral("the demo's stocks are not listed");
    }};

// Opens the first report of the newest list as far as its content reply.
const HostileDriver ReportAccess{
    QStringLiteral("report access"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        const QTreeWidget *list = form.Reports->ContentList;
        if (list->topLevelItemCount() == 0)
            return;
        QTreeWidgetItem *row = list->topLevelItem(0);
        QStringList answer;
        FetchArticleContent(ReportRows::id(row), answer);
        seen.firstText = answer.value(0);
    },
    [](const HostileSeen &seen) {
        return seen.firstText == QLatin1String("OK") ? QString()
                                                      : QStringLiteral("the report's content was not read: ") + seen.firstText;
    }};

// A second login through the real dialog, once its update check has let the button be used.
const HostileDriver Login{
    QStringLiteral("login"),
    [](TMainForm &form, HostileSeen &seen) {
        TLoginForm dialog(&form);
        dialog.show();
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("LoginButton"));
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (button->isEnabled())
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        dialog.findChild<QLineEdit *>(QStringLiteral("UserName"))->setText(LoginDriver::demoUser());
        dialog.findChild<QLineEdit *>(QStringLiteral("Passwd"))->setText(LoginDriver::demoPassword());
        button->click();
        seen.rows = dialog.result() == QDialog::Accepted ? 1 : 0;
        dialog.close();
    },
    [](const HostileSeen &seen) { return seen.rows == 1 ? QString() : QStringLiteral("the login did not succeed"); }};

const HostileDriver RatingCounts{
    QStringLiteral("rating counts"),
    [](TMainForm &form, HostileSeen &seen) {
        DiagStockCode = QStringLiteral("SH600000");
        form.StockHelpProcc();
        if (DrawStockForm) {
            seen.firstText = DrawStockForm->rpchart->Title();
            seen.longestText = seen.firstText.size();
        }
    },
    [](const HostileSeen &seen) {
        return seen.firstText.startsWith(QStringLiteral("买入:")) ? QString()
                                                                   : QStringLiteral("no rating title: ") + seen.firstText;
    }};

// --- expectations ------------------------------------------------------------------------------

using Expect = std::function<QString(const HostileSeen &)>;

QString describe(const HostileSeen &seen)
{
    return QStringLiteral("rows %1, longest text %2, messages %3")
        .arg(seen.rows)
        .arg(seen.longestText)
        .arg(seen.messages.size());
}

// The request failed: nothing listed, nothing said.
Expect nothingShown()
{
    return [](const HostileSeen &seen) {
        return seen.rows == 0 && seen.longestText == 0 && seen.messages.isEmpty() ? QString() : describe(seen);
    };
}

Expect rowsAtMost(int rows, qsizetype longest)
{
    return [rows, longest](const HostileSeen &seen) {
        return seen.rows >= 1 && seen.rows <= rows && seen.longestText <= longest ? QString() : describe(seen);
    };
}

Expect rowsExactly(int rows)
{
    return [rows](const HostileSeen &seen) { return seen.rows == rows ? QString() : describe(seen); };
}

// One message box, its text cut.
Expect oneBoundedMessage()
{
    return [](const HostileSeen &seen) {
        return seen.messages.size() == 1 && seen.messages.first().size() <= 1000 ? QString() : describe(seen);
    };
}

Expect noTitle()
{
    return [](const HostileSeen &seen) { return seen.firstText.isEmpty() ? QString() : describe(seen); };
}

Expect noStock(const QString &code)
{
    return [code](const HostileSeen &seen) {
        return seen.firstCells.contains(code) ? QStringLiteral("listed as a stock: ") + code : QString();
    };
}

// --- answers -----------------------------------------------------------------------------------

QString reportReply(const QString &rows)
{
    return QStringLiteral("OK\r允许\r1\r1\r") + rows;
}

QString reportRow(const QString &title)
{
    return QStringLiteral("1|") + title + QStringLiteral("|pdf|2024-01-02|机构|600000|买入");
}

QString rankingRow(const QString &name)
{
    return QStringLiteral("SH600000|") + name + QStringLiteral("|1|2|3|4|5|6|7|8");
}

QList<HostileCase> makeCases()
{
    const QString gl = QStringLiteral("getcontentlist2");
    const QString rank = QStringLiteral("getcommendstocklist");
    const QString mine = QStringLiteral("getmystockcode");
    return {
        // Beyond the reply buffer: a failed request, handled as such.
        {QStringLiteral("report list, one 20 MB title"), gl,
         [] { return reportReply(reportRow(QString(Mb20, u'T'))); }, &ReportList, nothingShown()},
        {QStringLiteral("report list, 1 M rows"), gl,
         [] { return reportReply(repeated(reportRow(QStringLiteral("t")) + u'\r', 23'000'000)); }, &ReportList,
         nothingShown()},
        {QStringLiteral("report list, 2.7 M rows (62 MB)"), gl,
         [] { return reportReply(repeated(QStringLiteral("1|a|b|c|d|e|f\r"), 62'000'000)); }, &ReportList,
         nothingShown()},
        {QStringLiteral("ranking list, one 20 MB name"), rank, [] { return rankingRow(QString(Mb20, u'N')); },
         &RankingList, nothingShown()},
        {QStringLiteral("ranking list, 1 M rows"), rank,
         [] { return repeated(rankingRow(QStringLiteral("n")) + u'\r', 30'000'000); }, &RankingList, nothingShown()},
        {QStringLiteral("my stocks, 1 M rows"), mine,
         [] { return repeated(QStringLiteral("600001|a|b\r"), 11'000'000); }, &MyStockList,
         noStock(QStringLiteral("600001"))},
        {QStringLiteral("report access, QUERY with a 20 MB question"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("QUERY\r") + QString(Mb20, u'Q'); }, &ReportAccess, nothingShown(),
         {QMessageBox::No}},
        {QStringLiteral("login, FAIL with a 20 MB message"), QStringLiteral("login"),
         [] { return QStringLiteral("FAIL\r") + QString(Mb20, u'F'); }, &Login, nothingShown()},
        {QStringLiteral("rating counts, third field 20 MB"), QStringLiteral("calrep"),
         [] { return QStringLiteral("1|2|") + QString(Mb20, u'9'); }, &RatingCounts, noTitle()},

        // Within the buffer: one long field, and tiny rows.
        {QStringLiteral("report list, one 2 MB title"), gl, [] { return reportReply(reportRow(QString(InCap, u'T'))); },
         &ReportList, rowsAtMost(1, 255)},
        {QStringLiteral("report list, 2 MB of tiny rows"), gl,
         [] { return reportReply(repeated(QStringLiteral("1|a|b|c|d|e|f\r"), InCap)); }, &ReportList, rowsExactly(40)},
        {QStringLiteral("ranking list, one 2 MB name"), rank, [] { return rankingRow(QString(InCap, u'N')); },
         &RankingList, rowsAtMost(1, 255)},
        {QStringLiteral("ranking list, 2 MB of tiny rows"), rank,
         [] { return repeated(QStringLiteral("a|b|c|d|e|f|g|h|i|j\r"), InCap); }, &RankingList, rowsExactly(1000)},
        {QStringLiteral("my stocks, one 2 MB name"), mine,
         [] { return QStringLiteral("600000|") + QString(InCap, u'N') + QStringLiteral("|2024-01-02"); },
         &MyStockList, rowsAtMost(1, 10)},
        {QStringLiteral("my stocks, 2 MB of tiny rows"), mine,
         [] { return repeated(QStringLiteral("600001|a|b\r"), InCap); }, &MyStockList, rowsExactly(1000)},
        {QStringLiteral("my stocks, a line that is no stock"), mine,
         [] { return QStringLiteral("600036|招商银行|2024-01-02\rabc|def|notadate"); }, &MyStockList,
         noStock(QStringLiteral("abc"))},
        {QStringLiteral("report access, QUERY with a 2 MB question"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("QUERY\r") + QString(InCap, u'Q'); }, &ReportAccess, oneBoundedMessage(),
         {QMessageBox::No}},
        {QStringLiteral("report access, QUERY and 2 MB of tiny lines"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("QUERY\r") + repeated(QStringLiteral("q\r"), InCap); }, &ReportAccess,
         oneBoundedMessage(), {QMessageBox::No}},
        {QStringLiteral("login, FAIL with a 2 MB message"), QStringLiteral("login"),
         [] { return QStringLiteral("FAIL\r") + QString(InCap, u'F'); }, &Login, oneBoundedMessage()},
        {QStringLiteral("rating counts, third field 2 MB"), QStringLiteral("calrep"),
         [] { return QStringLiteral("1|2|") + QString(InCap, u'9'); }, &RatingCounts, noTitle()},
        {QStringLiteral("rating counts, 2 MB of tiny fields"), QStringLiteral("calrep"),
         [] { return repeated(QStringLiteral("1|"), InCap); }, &RatingCounts, noTitle()},
    };
}

} // namespace

const QList<HostileCase> &HostileCases()
{
    static const QList<HostileCase> cases = makeCases();
    return cases;
}

const HostileCase *FindHostileCase(const QString &name)
{
    const QList<HostileCase> &cases = HostileCases();
    const auto it = std::find_if(cases.cbegin(), cases.cend(), [&](const HostileCase &c) { return c.name == name; });
    return it == cases.cend() ? nullptr : &*it;
}
