// The report page inside the main window: category commands, the my-stock list filled when
// the page shows, and a click on a stock listing its reports.

#include "charts/MyStockUnit.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/descriptUnit.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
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
    }

    void cleanupTestCase()
    {
        UserInfo = TUserInfo();   // no exit question
        m_form.reset();
        MyStockForm = nullptr;
    }

    void docPageShowFillsMyStocks()
    {
        const int fetches = m_demo.callCount("getmystockcode");
        m_form->DocPageShow();
        QCOMPARE(m_demo.callCount("getmystockcode"), fetches + 1);
        QTreeWidget *list = m_form->MyStockListview;
        QCOMPARE(list->topLevelItemCount(), 3);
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

        // With rows on the page, showing it fetches nothing.
        const int fetches = m_demo.callCount("getmystockcode");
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

    void manageMyStocks()
    {
        // 管理自选 shows the my-stocks window modally, then rebuilds the list from MyStocks.
        MyStocks = {{"600519", QStringLiteral("贵州茅台"), "2026-01-01"}};
        bool shown = false;
        QTimer::singleShot(50, this, [&shown] {
            shown = MyStockForm->isVisible();
            MyStockForm->reject();
        });
        QVERIFY(m_form->bsSkinSpeedButton17->isEnabled());
        m_form->bsSkinSpeedButton17->click();
        QVERIFY(shown);
        QCOMPARE(m_form->MyStockListview->topLevelItemCount(), MyStocks.size());
        QCOMPARE(m_form->MyStockListview->topLevelItem(0)->text(0), MyStocks.first().Code);
    }

private:
    QString lastWhere() const
    {
        return QString::fromUtf8(m_demo.get("/demo/lastrequest?op=getcontentlist2")).split(u'\n').value(5);
    }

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
