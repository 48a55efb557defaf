// The index forecast and technical ranking pages of the main window against the demo
// service: the forecast's requests per opinion and day, the six ranking lists, the lists
// emptied by the commands but kept by the home links, and the two outcomes of a click on a
// ranked stock.

#include "mainwindow/IndexReportPage.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/WhatBuyPage.h"
#include "platform/ShortDate.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "support/GlyphInk.h"
#include "support/DemoService.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>
#include <qcustomplot.h>

#include <memory>

namespace {

// The last weekday at least a week back: the demo's reports cover it.
QDate pastWednesday()
{
    // Tests the index forecast and technical ranking pages on one main window shown in
    // initTestCase and kept for all tests, with the demo account put straight into UserInfo
    // instead of going through the login. The tests share that window and the globals LoggedIn,
    // IndexOpinion, RankMode and DiagStockCode, so they rely on running in declaration order:
    // forecastWeekendAndDateChange expects the opinion the last forecast row left, and the
    // home-link and menu tests expect the lists rankingLists filled. Requests are checked by the
    // demo's per-operation call counts and by its record of the last request's fields, read
    // through lastRequest.
    QDate day = QDate::currentDate().addDays(-7);
    // Steps back at most six days; seven days before a Monday is a Monday, and five steps back
    // reach the Wednesday.
    while (day.dayOfWeek() != Qt::Wednesday)
        day = day.addDays(-1);
    return day;
}

QString dayWhere(const QString &guess, const QDate &day)
{
    // Appends to the opinion condition a bound on pubdate from the day's first to its last second,
    // with no space after the condition, as the demo's record shows the request.
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    return guess + QStringLiteral("and(pubdate>=UNIX_TIMESTAMP('") + d + QStringLiteral(" 00:00:00'))and(pubdate<=UNIX_TIMESTAMP('")
        + d + QStringLiteral(" 23:59:59'))");
}

} // namespace

class MarketPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_demo.isRunning());
        ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
        m_folder = std::make_unique<TempProgramFolder>(m_demo.baseUrl());
        UserInfo.UserName = QStringLiteral("demo");
        UserInfo.Password = QStringLiteral("stock888");
        m_form = std::make_unique<TMainForm>();
        m_form->resize(1200, 800);
        // Shown without the login dialog of the first showing: the test has its account.
        m_form->QMainWindow::setVisible(true);
        // Waits until the window is on screen, since the chart grab and the mouse clicks below
        // need real geometry.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_page = m_form->IndexReport;
        m_ranking = m_form->WhatBuy;
    }

    void cleanupTestCase()
    {
        UserInfo = TUserInfo();   // no exit question
        m_form.reset();
    }

    void commandsEnabled()
    {
        for (const char *name : {"N29", "N3", "bsSkinSpeedButton1", "N30", "N31", "bsSkinSpeedButton3", "bsSkinSpeedButton2"})
            QVERIFY2(m_form->command(QString::fromLatin1(name))->isEnabled(), name);
    }

    void forecastBeforeLogin()
    {
        // Not logged in, neither the date change nor the page's showing may send a forecast
        // request; the date change is not blocked here on purpose.
        LoggedIn = false;
        const int requests = m_demo.callCount(QStringLiteral("getcontentlist2"));
        m_page->DpDate->setDate(pastWednesday().addDays(-7));
        m_form->showPage(m_form->IndexReportPage);
        QCOMPARE(m_demo.callCount(QStringLiteral("getcontentlist2")), requests);
        m_form->showPage(m_form->HomePage);
        // Restored for the tests that follow.
        LoggedIn = true;
    }

    void forecastRequests_data()
    {
        QTest::addColumn<int>("button");   // 0: none, the page's showing with no filter
        QTest::addColumn<QString>("guess");
        QTest::addColumn<QString>("caption");
        // Row 0 shows the page with the opinion still empty, so the condition takes any positive
        // opinion; buttons 1 to 3 filter on one opinion and each listed row carries its caption.
        QTest::newRow("all opinions") << 0 << "(guessindex>0)" << "";
        QTest::newRow("看多") << 1 << "(guessindex=1)" << "看多";
        QTest::newRow("看平") << 2 << "(guessindex=2)" << "看平";
        QTest::newRow("看空") << 3 << "(guessindex=3)" << "看空";
    }

    void forecastRequests()
    {
        QFETCH(int, button);
        QFETCH(QString, guess);
        QFETCH(QString, caption);
        const QDate day = pastWednesday();
        {
            // Blocked so setting the day sends no request of its own; the one counted comes from
            // the showing or the button.
            const QSignalBlocker quiet(m_page->DpDate);
            m_page->DpDate->setDate(day);
        }
        const int requests = m_demo.callCount(QStringLiteral("getcontentlist2"));
        if (button == 0) {
            // Holds only for the first row: a button sets the opinion for good.
            QVERIFY(IndexOpinion.isEmpty());
            // Emptied so the wait below sees only rows from this request.
            m_page->DpList->clear();
            m_form->showPage(m_form->IndexReportPage);   // its showing loads the empty list
        } else {
            QTest::mouseClick(m_form->IndexReportPage->findChild<QPushButton *>(QStringLiteral("bsSkinButton%1").arg(button)),
                              Qt::LeftButton);
        }
        // The page's showing loads it once the page switch has ended.
        QTRY_COMPARE(m_demo.callCount(QStringLiteral("getcontentlist2")), requests + 1);
        QTRY_VERIFY(m_page->DpList->topLevelItemCount() > 0);
        // The fields sent: the account, three fixed values and the day's condition.
        QCOMPARE(lastRequest(QStringLiteral("getcontentlist2")),
                 (QStringList{QStringLiteral("demo"), QStringLiteral("stock888"), QStringLiteral("543"), QStringLiteral("1"),
                              QStringLiteral("40"), dayWhere(guess, day)}));

        QTreeWidget *list = m_page->DpList;
        QVERIFY(list->topLevelItemCount() > 0);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            if (!caption.isEmpty())
                QCOMPARE(row->text(0), caption);
            // The first ten characters of the time column are the requested day.
            QCOMPARE(row->text(1).left(10), day.toString(QStringLiteral("yyyy-MM-dd")));
            QCOMPARE(row->text(4), QStringLiteral("点击预览"));
            QCOMPARE(row->text(5), QStringLiteral("点击阅读"));
            QVERIFY(!row->text(7).isEmpty());   // the hidden id
        }
        // The chart page address depends only on the day: the service's base address, dp.php and
        // the date.
        const QString address = TIndexReportPage::chartPageAddress(day);
        QCOMPARE(address, m_demo.baseUrl() + QStringLiteral("/member/modules/stock/pro/dp/dp.php?date=")
                              + day.toString(QStringLiteral("yyyy-MM-dd")));
        QTRY_COMPARE(m_page->DpBrowser->url().toString(), address);
    }

    void forecastWeekendAndDateChange()
    {
        // IndexOpinion is "k" from now on: nothing sets it back.
        QCOMPARE(IndexOpinion, QStringLiteral("k"));
        // Five days before a Wednesday is the Friday of the week before; two days after it is the
        // Sunday set below.
        const QDate friday = pastWednesday().addDays(-5);
        const int requests = m_demo.callCount(QStringLiteral("getcontentlist2"));
        m_page->DpDate->setDate(friday.addDays(2));   // a Sunday
        // A weekend day moves back to its Friday and sends exactly one request, filtered by the
        // kept opinion.
        QCOMPARE(m_page->DpDate->date(), friday);
        QCOMPARE(m_demo.callCount(QStringLiteral("getcontentlist2")), requests + 1);
        QCOMPARE(lastRequest(QStringLiteral("getcontentlist2")).value(5), dayWhere(QStringLiteral("(guessindex=3)"), friday));
        QTRY_VERIFY(m_page->DpBrowser->url().toString().endsWith(QStringLiteral("?date=") + ShortDate::dateToStr(friday)));

        // The day typed as 1989-09-09 turns to today (or the Friday before it).
        m_page->DpDate->setDate(QDate(1989, 9, 9));
        QDate today = QDate::currentDate();
        // Saturday and Sunday (dayOfWeek 6 and 7) step back to the Friday.
        while (today.dayOfWeek() > 5)
            today = today.addDays(-1);
        QCOMPARE(m_page->DpDate->date(), today);
    }

    // Before a ranked stock is clicked, no rating has come: the chart shows no counts, neither in
    // its title nor over its bars.
    void ratingChartWithoutCountsBeforeAStock()
    {
        m_form->command(QStringLiteral("N30"))->trigger();
        QCOMPARE(m_form->FunTabs->currentWidget(), m_form->WhatBuyPage);
        QVERIFY(m_ranking->SBList[0]->topLevelItemCount() > 0);
        QCOMPARE(m_ranking->chartTitle(), QString());
        QCOMPARE(m_ranking->barHeights(), QList<double>());
        // Above the plot, where the title stands, the chart shows only its background.
        QCustomPlot *chart = m_ranking->rpchart;
        // Replotted and grabbed so the pixels show the chart's current state.
        chart->replot();
        const QImage picture = chart->grab().toImage();
        // Everything above the axis rectangle is where a title would be drawn; it must be more
        // than a few pixels high to test anything.
        const int plotTop = chart->axisRect()->outerRect().top();
        QVERIFY(plotTop > 4);
        // The corner pixel serves as background colour; the mask of every other colour above the
        // plot must come back null.
        const QRgb ground = picture.pixel(1, 1);
        const QRect aboveThePlot(0, 0, picture.width(), plotTop);
        QVERIFY(GlyphInk::mask(picture, aboveThePlot, [ground](QRgb pixel) { return pixel != ground; }).isNull());
    }

    void rankingLists()
    {
        // Starts from the home page so the command's own page switch is checked.
        m_form->showPage(m_form->HomePage);
        const int rankings = m_demo.callCount(QStringLiteral("getcommendstocklist"));
        m_form->command(QStringLiteral("N31"))->trigger();   // 技术弱势股排行
        QCOMPARE(m_form->FunTabs->currentWidget(), m_form->WhatBuyPage);
        QCOMPARE(RankMode, QStringLiteral("Sel"));
        QCOMPARE(m_ranking->buyorsellab->text(), QStringLiteral("以下为近期技术弱势股排行，请小心持股"));
        QCOMPARE(m_ranking->calResult->tabText(3), QStringLiteral("近10日技术弱股跌幅排行"));
        QCOMPARE(m_ranking->SBList[0]->headerItem()->text(9), QStringLiteral("避亏"));
        // The command asks for one ranking, and the last report request filtered on the three
        // rating kinds shown.
        QCOMPARE(m_demo.callCount(QStringLiteral("getcommendstocklist")), rankings + 1);
        QCOMPARE(lastRequest(QStringLiteral("getcontentlist2")).value(5),
                 QStringLiteral("(pjtype='卖出A')or(pjtype='卖出B')or(pjtype='卖出')"));

        m_form->command(QStringLiteral("N30"))->trigger();   // 技术强势股排行
        QCOMPARE(RankMode, QStringLiteral("Buy"));
        QCOMPARE(m_ranking->calResult->tabText(0), QStringLiteral("近1日技术强股涨幅排行"));
        QCOMPARE(m_ranking->SBList[0]->headerItem()->text(6), QStringLiteral("推荐卖出日价格"));
        QVERIFY(m_ranking->CommendStockInfo->topLevelItemCount() > 0);

        // Each tab's list comes from one reply of its period.
        const QStringList periods{"1", "3", "5", "10", "20", "30"};
        for (int tab = 0; tab < TWhatBuyPage::Periods; ++tab) {
            const int before = m_demo.callCount(QStringLiteral("getcommendstocklist"));
            m_ranking->calResult->setCurrentIndex(tab);
            // Tab 0 was filled by the command, so switching to it asks nothing; every other tab
            // asks once when first shown.
            QCOMPARE(m_demo.callCount(QStringLiteral("getcommendstocklist")), before + (tab == 0 ? 0 : 1));
            checkRankingRows(m_ranking->SBList[tab]);
            QCOMPARE(m_ranking->SBList[tab]->topLevelItem(0)->text(8), periods.at(tab));   // the demo's days held
        }
        // A tab whose list holds rows asks for nothing; 刷新排行 always asks.
        const int before = m_demo.callCount(QStringLiteral("getcommendstocklist"));
        m_ranking->calResult->setCurrentIndex(2);
        QCOMPARE(m_demo.callCount(QStringLiteral("getcommendstocklist")), before);
        // buyday1 asks again although tab 2 holds rows, and its first row still shows the 5-day
        // period.
        QTest::mouseClick(m_ranking->buyday1, Qt::LeftButton);
        QCOMPARE(m_demo.callCount(QStringLiteral("getcommendstocklist")), before + 1);
        QCOMPARE(m_ranking->SBList[2]->topLevelItem(0)->text(8), QStringLiteral("5"));
    }

    void homeLinkKeepsTheLists_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("openniugu") << "openniugu:///";
        QTest::newRow("openzanji") << "openzanji:///";
    }

    void homeLinkKeepsTheLists()
    {
        QFETCH(QString, link);
        // Relies on rankingLists having filled tab 3.
        QVERIFY(m_ranking->SBList[3]->topLevelItemCount() > 0);
        m_form->showPage(m_form->HomePage);
        const int rankings = m_demo.callCount(QStringLiteral("getcommendstocklist"));
        // Accepted links return true; the page switch and the 1-day request follow later, hence
        // the waits.
        QVERIFY(m_form->HomeBrowserBeforeNavigate2(link));
        QTRY_COMPARE(m_form->FunTabs->currentWidget(), m_form->WhatBuyPage);
        QTRY_COMPARE(m_demo.callCount(QStringLiteral("getcommendstocklist")), rankings + 1);   // the 1-day list
        QCOMPARE(m_ranking->calResult->currentIndex(), 0);
        QCOMPARE(RankMode, QStringLiteral("Buy"));
        // Unlike the menu command in the next test, these links leave every period's list filled.
        for (QTreeWidget *list : m_ranking->SBList)
            QVERIFY(list->topLevelItemCount() > 0);
    }

    void menuEmptiesTheLists()
    {
        // After this command only the first tab holds rows.
        m_form->command(QStringLiteral("bsSkinSpeedButton3"))->trigger();
        QVERIFY(m_ranking->SBList[0]->topLevelItemCount() > 0);
        for (int tab = 1; tab < TWhatBuyPage::Periods; ++tab)
            QCOMPARE(m_ranking->SBList[tab]->topLevelItemCount(), 0);
    }

    void opendpShowsTheForecast()
    {
        m_form->showPage(m_form->HomePage);
        QVERIFY(m_form->HomeBrowserBeforeNavigate2(QStringLiteral("opendp:///")));
        QTRY_COMPARE(m_form->FunTabs->currentWidget(), m_form->IndexReportPage);
        // The scheme is matched with case: the upper-case link returns false.
        QVERIFY(!m_form->HomeBrowserBeforeNavigate2(QStringLiteral("OPENDP:///")));
    }

    void clickOpensTheDiagnosis()
    {
        m_form->command(QStringLiteral("N30"))->trigger();
        QTreeWidget *list = m_ranking->SBList[0];
        // The second ranked stock.
        QTreeWidgetItem *row = list->topLevelItem(1);
        DiagStockCode.clear();
        // This window has no code table loaded: the diagnosis page warns that it does not know
        // the code, after it has taken it.
        MessageBoxAnswers answers;
        // Column 11 holds the diagnosis link text.
        clickCell(list, row, 11);
        QTRY_COMPARE(m_form->FunTabs->currentWidget(), m_form->QuotaPage);
        const QString code = m_form->HqStockCode->text();
        // Hidden column 12 holds the full code; without its two-letter market prefix it equals
        // column 1.
        QCOMPARE(code, row->text(12));
        QCOMPARE(code.mid(2), row->text(1));
        QVERIFY(code.startsWith(QStringLiteral("SH")) || code.startsWith(QStringLiteral("SZ")));
        // The diagnosis has taken the code, leaving the global empty.
        QVERIFY(DiagStockCode.isEmpty());
    }

    void clickShowsTheRatingBars_data()
    {
        QTest::addColumn<QString>("cell");   // empty: the row as the demo ranked it
        QTest::newRow("the demo's counts") << "";
        // An edited count cell: the expected bars follow this cell rather than the demo's counts.
        QTest::newRow("3|1|0") << "买:3 观:1 卖:0";
    }

    void clickShowsTheRatingBars()
    {
        QFETCH(QString, cell);
        m_form->command(QStringLiteral("N30"))->trigger();
        QTreeWidget *list = m_ranking->SBList[0];
        QTreeWidgetItem *row = list->topLevelItem(2);
        if (!cell.isEmpty())
            row->setText(10, cell);
        // The bars show the row's counts, which are what "calrep" answers for the stock.
        const QStringList counts = CallSoap(QStringLiteral("calrep"), {UserInfo.UserName, UserInfo.Password, row->text(12)})
                                       .split(u'|');
        QCOMPARE(counts.size(), 3);
        const QStringList shown = cell.isEmpty() ? counts : QStringList{"3", "1", "0"};

        const int requests = m_demo.callCount(QStringLiteral("getcontentlist2"));
        clickCell(list, row, 2);
        QTRY_COMPARE(m_demo.callCount(QStringLiteral("getcontentlist2")), requests + 1);
        QTRY_COMPARE(m_ranking->chartTitle(), QStringLiteral("买入:%1 观望:%2 卖出:%3").arg(shown.at(0), shown.at(1), shown.at(2)));
        QCOMPARE(m_ranking->barHeights(),
                 (QList<double>{shown.at(0).toDouble(), shown.at(1).toDouble(), shown.at(2).toDouble()}));
        // The size field sent is 200, and the condition keeps rated reports of the code in column
        // 1.
        QCOMPARE(lastRequest(QStringLiteral("getcontentlist2")).value(4), QStringLiteral("200"));
        QCOMPARE(lastRequest(QStringLiteral("getcontentlist2")).value(5),
                 QStringLiteral("(pjtype<>'无评级')and(pjstockcode='") + row->text(1) + QStringLiteral("')"));
        QTreeWidget *reports = m_ranking->CommendStockInfo;
        int rated = 0;
        for (const QString &count : counts)
            rated += count.toInt();
        // At least as many reports as the counts add up to, all for this stock; counts 3, 1, 0
        // need at least four rows.
        QVERIFY(reports->topLevelItemCount() >= rated);
        for (int i = 0; i < reports->topLevelItemCount(); ++i)
            QCOMPARE(reports->topLevelItem(i)->text(0), row->text(1));

        // A click on the boundary between two columns does nothing.
        const int boundary = list->header()->sectionViewportPosition(3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(boundary, list->visualItemRect(row).center().y()));
        QTest::mouseClick(m_ranking->buyday1, Qt::LeftButton);   // its request handles the click's event first
        // Still only the one request from the click inside column 2.
        QCOMPARE(m_demo.callCount(QStringLiteral("getcontentlist2")), requests + 1);
    }

    void clickQuotesTheCode()
    {
        // The code comes from the service's text: in the condition it is a quoted literal, as
        // every other value the client puts there.
        m_form->command(QStringLiteral("N30"))->trigger();
        QTreeWidget *list = m_ranking->SBList[0];
        QTreeWidgetItem *row = list->topLevelItem(3);
        // A quote inside the code; the condition must double it, so 60'036 is sent as '60''036'.
        row->setText(1, QStringLiteral("60'036"));
        MessageBoxAnswers answers;
        const int requests = m_demo.callCount(QStringLiteral("getcontentlist2"));
        clickCell(list, row, 2);
        QTRY_COMPARE(m_demo.callCount(QStringLiteral("getcontentlist2")), requests + 1);
        QCOMPARE(lastRequest(QStringLiteral("getcontentlist2")).value(5),
                 QStringLiteral("(pjtype<>'无评级')and(pjstockcode='60''036')"));
        // The service reads it as a condition: no error comes back.
        QVERIFY(answers.texts().isEmpty());
    }

    void ratingCountsOfACell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("three") << "买:3 观:1 卖:0" << QStringList{"3", "1", "0"};
        QTest::newRow("extra blanks") << "  买:12   观:0 卖:7 " << QStringList{"12", "0", "7"};
        // Fewer or more than three counts give no result.
        QTest::newRow("two") << "买:3 观:1" << QStringList{};
        QTest::newRow("four") << "买:3 观:1 卖:0 9" << QStringList{};
        // A count is as short as a rating reply's: 16 characters at most.
        QTest::newRow("a count of 16 characters") << "买:3 观:1 卖:" + QString(16, u'9') << QStringList{"3", "1", QString(16, u'9')};
        QTest::newRow("a count of 17 characters") << "买:3 观:1 卖:" + QString(17, u'9') << QStringList{};
        // An over-long count that is no number also gives no result.
        QTest::newRow("a count of 240 characters") << "买:" + QString(240, u'x') + " 观:1 卖:0" << QStringList{};
    }

    void ratingCountsOfACell()
    {
        QFETCH(QString, cell);
        QFETCH(QStringList, counts);
        QCOMPARE(ratingCounts(cell).value_or(QStringList()), counts);
    }

private:
    // Each ranked row: its position from 1 in column 0, the six-digit code from the hidden full
    // code, a name, counts opening with the buy label, and the diagnosis text.
    void checkRankingRows(const QTreeWidget *list)
    {
        QVERIFY(list->topLevelItemCount() > 0);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            QCOMPARE(row->text(0), QString::number(i + 1));
            // mid(2, 6) skips the two-letter market prefix.
            QCOMPARE(row->text(1), row->text(12).mid(2, 6));
            QVERIFY(!row->text(2).isEmpty());
            QVERIFY(row->text(10).startsWith(QStringLiteral("买:")));
            QCOMPARE(row->text(11), QStringLiteral("点击诊断"));
        }
        QVERIFY(list->isColumnHidden(12));
    }

    void clickCell(QTreeWidget *list, QTreeWidgetItem *row, int column)
    {
        // Scrolled into view first, since a row out of view has no rectangle to click.
        list->scrollToItem(row);
        const QHeaderView *header = list->header();
        // The middle of the column's section across and of the row's rectangle down, in viewport
        // coordinates.
        const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                           list->visualItemRect(row).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    }

    QStringList lastRequest(const QString &operation) const
    {
        // The demo's record of the operation's last request, one field per line.
        return QString::fromUtf8(m_demo.get(QStringLiteral("/demo/lastrequest?op=") + operation)).split(u'\n');
    }

    // Declared first, so it is built before and destroyed after the window that talks to it.
    DemoService m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TMainForm> m_form;
    // Pages owned by the window, taken once it is shown.
    TIndexReportPage *m_page = nullptr;
    TWhatBuyPage *m_ranking = nullptr;
};

QTEST_MAIN(MarketPagesTest)
#include "tst_MarketPages.moc"
