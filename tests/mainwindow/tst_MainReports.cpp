// The report page inside the main window: category commands, the my-stock list filled when
// the page shows, and a click on a stock listing its reports.

#include "charts/MyStockUnit.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/descriptUnit.h"
#include "service/SoapThreadList.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

class MainReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_demo.isRunning());
        m_folder = std::make_unique<TempProgramFolder>(m_demo.baseUrl());
        QVERIFY(m_folder->installFile(QStringLiteral("writer.ini")));
        QVERIFY(m_folder->installFile(QStringLiteral("trade.ini")));
        UserInfo.UserName = QStringLiteral("demo");
        UserInfo.Password = QStringLiteral("stock888");
        m_form = std::make_unique<TMainForm>();
        MyStockForm = new TMyStockForm(m_form.get());
        // On screen and logged in, so that pages show as the user sees them.
        const LoginDriver login(LoginDriver::demoUser(), LoginDriver::demoPassword());
        m_form->show();
        QVERIFY(login.loggedIn());
        QVERIFY(m_form->isVisible());
        QVERIFY(m_form->FunTabs->currentWidget() != m_form->DocPage);
    }

    void cleanupTestCase()
    {
        UserInfo = TUserInfo();   // no exit question
        m_form.reset();
        MyStockForm = nullptr;
    }

    void docPageShowFillsMyStocks()
    {
        // Showing the report page with no reports listed fetches the user's stocks.
        const int fetches = m_demo.callCount("getmystockcode");
        QCOMPARE(m_form->Reports->ContentList->topLevelItemCount(), 0);
        m_form->showPage(m_form->DocPage);
        QTRY_COMPARE(m_demo.callCount("getmystockcode"), fetches + 1);
        QTreeWidget *list = m_form->MyStockListview;
        QTRY_COMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("600000"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("浦发银行"));
    }

    void myStockClickSearches()
    {
        QTreeWidget *list = m_form->MyStockListview;
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(1)->setSelected(true);
        const int requests = m_demo.callCount("getcontentlist2");
        m_form->MyStockListviewClick();   // two rows: nothing
        QCOMPARE(m_demo.callCount("getcontentlist2"), requests);

        list->clearSelection();
        list->topLevelItem(2)->setSelected(true);
        m_form->MyStockListviewClick();
        QCOMPARE(m_form->SearchKey->text(), QStringLiteral("600036 "));
        QCOMPARE(lastWhere(), QStringLiteral("(pjstockcode='600036') and(1=1)"));
        QVERIFY(m_form->Reports->ContentList->topLevelItemCount() > 0);

        // With rows on the page, showing it again fetches nothing; a fetch would be done
        // before the page's next showing has been handled.
        const int fetches = m_demo.callCount("getmystockcode");
        m_form->showPage(m_form->HomePage);
        m_form->showPage(m_form->DocPage);
        m_form->DocPageShow();
        QCOMPARE(m_demo.callCount("getmystockcode"), fetches);
    }

    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("condition");
        QTest::newRow("N16 fund") << "N16" << QStringLiteral("(title like '%基金%') and(1=1)");
        QTest::newRow("N13 rating") << "N13" << QStringLiteral("(pjstockcode<>'') and(1=1)");
        QTest::newRow("N33 rating") << "N33" << QStringLiteral("(pjstockcode<>'') and(1=1)");
        QTest::newRow("N34 industry") << "N34" << QStringLiteral("(trade <>'') and(1=1)");
        QTest::newRow("button 12 economy") << "bsSkinSpeedButton12" << QStringLiteral("((title like '%经济%')) and(1=1)");
        QTest::newRow("button 9 newest") << "bsSkinSpeedButton9" << QStringLiteral(" (1=1)");
    }

    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, condition);
        m_form->showPage(m_form->HomePage);
        QAction *action = m_form->command(command);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(m_form->FunTabs->currentWidget(), m_form->DocPage);
        QCOMPARE(lastWhere(), condition);
    }

    // The pager's "页" stands apart from the 跳转 button beside it, as the user sees them.
    void pagerUnitClearOfJumpButton()
    {
        m_form->command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QLabel *unit = nullptr;
        for (QLabel *label : m_form->Reports->CurrPageCaption->parentWidget()->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("页"))
                unit = label;
        }
        QVERIFY(unit);
        QPushButton *jump = m_form->Reports->jumpButton;
        QTRY_VERIFY(unit->isVisible() && jump->isVisible() && unit->width() > 0);
        const QRect text = unit->contentsRect();
        const int textRight = unit->mapTo(m_form.get(), QPoint(text.left(), 0)).x()
            + QFontMetrics(unit->font()).horizontalAdvance(unit->text());
        const int buttonLeft = jump->mapTo(m_form.get(), QPoint(0, 0)).x();
        QVERIFY2(buttonLeft - textRight >= 6, qPrintable(QStringLiteral("%1 px between").arg(buttonLeft - textRight)));
    }

    void manageMyStocks()
    {
        // 管理自选 shows the my-stocks window modally, then rebuilds the list from MyStocks as the
        // window left it. The window is a real modal dialog: it is closed once its own list is
        // filled (after the fetch of its first showing, however long that takes), leaving a
        // list that differs from the one on the page.
        const TMyStockRec kept{QStringLiteral("600519"), QStringLiteral("贵州茅台"), QStringLiteral("2026-01-01")};
        bool shown = false;
        QTimer closer;
        QElapsedTimer deadline;
        deadline.start();
        connect(&closer, &QTimer::timeout, this, [&] {
            const bool ready = MyStockForm->isVisible() && MyStockForm->MyStockListview->topLevelItemCount() > 0;
            if (!ready && !(MyStockForm->isVisible() && deadline.hasExpired(10000)))
                return;
            closer.stop();
            shown = ready;
            MyStocks = {kept};
            MyStockForm->reject();
        });
        closer.start(20);
        QVERIFY(m_form->bsSkinSpeedButton17->isEnabled());
        QVERIFY(m_form->MyStockListview->topLevelItemCount() > 1);
        m_form->bsSkinSpeedButton17->click();
        closer.stop();
        QVERIFY(shown);
        QCOMPARE(m_form->MyStockListview->topLevelItemCount(), 1);
        QCOMPARE(m_form->MyStockListview->topLevelItem(0)->text(0), kept.Code);
        QCOMPARE(m_form->MyStockListview->topLevelItem(0)->text(1), kept.Name);
    }

    // Showing the page fetches the user's stocks after the page switch, with the page control
    // painting.
    void docPageShowRunsAfterTheSwitch()
    {
        m_form->showPage(m_form->HomePage);
        m_form->QMainWindow::setVisible(true);   // shown without the login of the first showing
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->Reports->ContentList->clear();
        m_form->MyStockListview->clear();
        QVERIFY(m_demo.setDelay(300));
        QList<bool> paintingWhileFetching;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (SoapThreadList.count() > 0)
                paintingWhileFetching.append(m_form->FunTabs->updatesEnabled());
        });
        watch.start(10);
        m_form->showPage(m_form->DocPage);
        QTRY_VERIFY(m_form->MyStockListview->topLevelItemCount() > 0);
        watch.stop();
        QVERIFY(m_demo.setDelay(0));
        QVERIFY(!paintingWhileFetching.isEmpty());
        QVERIFY(!paintingWhileFetching.contains(false));
        m_form->QMainWindow::setVisible(false);
    }

private:
    QString lastWhere() const { return m_demo.lastRequest(QStringLiteral("getcontentlist2")).value(5); }

    DemoService m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TMainForm> m_form;
};

int main(int argc, char *argv[])
{
    TdescriptForm::registerScheme();
    QApplication app(argc, argv);
    MainReportsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MainReports.moc"
