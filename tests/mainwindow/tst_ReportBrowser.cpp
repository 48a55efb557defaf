// The report browser against the demo service, offscreen: categories and their condition
// texts, paging, the filter list, sorting, the class-list filter, the search, and opening,
// downloading and previewing reports, with the viewers' starts recorded.

#include "mainwindow/DownLoadFileUnit.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportState.h"
#include "mainwindow/ReportActions.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportListHandlers.h"
#include "mainwindow/ReportColumnSort.h"
#include "mainwindow/ReportRows.h"
#include "mainwindow/ReportText.h"
#include "mainwindow/descriptUnit.h"
#include "platform/Gbk.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/MessageBoxAnswers.h"
#include "support/NamedPipe.h"
#include "support/ShellRecorder.h"
#include "support/TempProgramFolder.h"
#include "desktop/WindowOwners.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

// Runs the action when a window of the type is shown (before its own code goes on).
template<typename Window>
class ShowHook : public QObject
{
public:
    // The filter is installed on the application, so it sees the Show event of every object for as
    // long as this hook lives. A filter object that is destroyed is removed from the application,
    // so a hook on a function's stack ends with that function.
    explicit ShowHook(std::function<void(Window *)> action) : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

protected:
    // The event always goes on (false is returned), so the window still handles its own show after
    // the action has run. qobject_cast passes over every shown object that is not a Window, child
    // widgets included.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *window = qobject_cast<Window *>(watched))
                m_action(window);
        }
        return false;
    }

private:
    std::function<void(Window *)> m_action;
};

// Collects one column of the top-level rows in their shown order. Child items are left out, and an
// empty tree gives an empty list.
QStringList texts(const QTreeWidget *list, int column)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result.append(list->topLevelItem(i)->text(column));
    return result;
}

} // namespace

// QTest runs each private slot as a test function, in the order it is declared, with init before
// it and cleanup after it. The report state the browser reads lives in globals such as CurPage and
// FilterWhere, so init sets them again for every function.
class ReportBrowserTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The demo service is built with the test object and serves every function. It must be
        // running before any category can load.
        QVERIFY(m_demo.isRunning());
        // The program folder points at the demo's address. The two class files are installed here,
        // and missingClassFiles later moves them aside.
        m_folder = std::make_unique<TempProgramFolder>(m_demo.baseUrl());
        QVERIFY(m_folder->installFile(QStringLiteral("writer.ini")));
        QVERIFY(m_folder->installFile(QStringLiteral("trade.ini")));
    }

    // Removes the temporary program folder after the last function has run.
    void cleanupTestCase() { m_folder.reset(); }

    // Every function starts from a browser of its own, on a fresh report state, with the
    // viewers recorded in place of started.
    void init()
    {
        // Every request sends these two values as its first two arguments, which is why
        // lastRequest lists begin with them. failReply changes the password and puts it back
        // itself.
        UserInfo.UserName = QStringLiteral("demo");
        UserInfo.Password = QStringLiteral("stock888");
        CurReportKind = 0;
        CurPage = 0;
        PageCount = 0;
        CurWhere.clear();
        FilterWhere.clear();
        SortColumn = 0;
        // The sorting function expects its first header click to sort descending, and that follows
        // from this false start.
        SortAscending = false;
        // The recorder is created before the browser so that every viewer start lands in m_shell;
        // viewed() reads those starts back.
        m_shell = std::make_unique<ShellRecorder>();

        // The browser builds its controls into the three areas it is given. It is a child of the
        // host, so resetting m_host deletes it.
        m_host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_host.get());
        auto *searchBar = new QWidget;
        new QHBoxLayout(searchBar);
        auto *classArea = new QWidget;
        new QVBoxLayout(classArea);
        auto *listArea = new QWidget;
        new QVBoxLayout(listArea);
        layout->addWidget(searchBar);
        layout->addWidget(classArea);
        layout->addWidget(listArea);
        m_browser = new ReportBrowser(searchBar, classArea, listArea, m_host.get());
        // At 1000 pixels wide, the clicks at fixed x positions in cellClicksAndPreview and
        // previewColumnDragged land inside the viewport.
        m_host->resize(1000, 700);
        m_host->show();
        setMainFormWidget(m_host.get());
    }

    void cleanup()
    {
        // The host is unregistered before it is destroyed, so no registration is left holding a
        // deleted widget.
        setMainFormWidget(nullptr);
        // The browser is not owned here: host.reset below deletes it, and the pointer is cleared
        // first.
        m_browser = nullptr;
        m_host.reset();
        m_shell.reset();
        // pageListLimit raises the demo to 36000 reports. This call puts back the 2400 that every
        // other function counts on.
        m_demo.get("/demo/reports?count=2400");
        // Moves back class files that missingClassFiles renamed to .away. By now that function's
        // scope guard has removed the directory or pipe that stood in their place, so each rename
        // finds its target free.
        for (const QString name : {"trade", "writer"}) {
            if (QFile::exists(m_folder->file(name + ".away")))
                QFile::rename(m_folder->file(name + ".away"), m_folder->file(name + ".ini"));
        }
        // The download folder is emptied and made again. Several functions compare its file list
        // exactly, and a file left behind would break them.
        QDir(m_folder->file("download")).removeRecursively();
        QDir().mkpath(m_folder->file("download"));
    }

    // Each row gives a handler name, the CurReportKind it sets, the condition text it sends, the
    // first class-list entry and the visible column count. The econ and other rows both expect
    // kind 3. Only the newest row sends " (1=1)" without the category's " and" joint.
    void categories_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("firstClass");
        QTest::addColumn<int>("columns");
        const QString writers = QStringLiteral("全部");
        QTest::newRow("newest") << "NewReportProcc" << 1 << " (1=1)" << QStringLiteral("最新报告") << 7;
        QTest::newRow("organ") << "OrganReportProcc" << 2
                               << QStringLiteral("((title like '%晨会%')or(title like '%晨讯%')or(title like '%早报%')or"
                                                 "(title like '%快报%')or(title like '%速递%')or(title like '%早点%')or"
                                                 "(title like '%快递%')or(title like '%操作指引%')) and(1=1)")
                               << writers << 5;
        QTest::newRow("econ") << "econReportProcc" << 3 << QStringLiteral("((title like '%经济%')) and(1=1)") << writers << 5;
        QTest::newRow("other") << "otherReportProcc" << 3
                               << QStringLiteral("((title like '%(其它%')or(title like '%(其他%')or(title like "
                                                 "'%（其它%')or(title like '%（其他%')) and(1=1)")
                               << writers << 5;
        QTest::newRow("fund") << "fundReportProcc" << 4 << QStringLiteral("(title like '%基金%') and(1=1)")
                              << QStringLiteral("基金报告") << 5;
        QTest::newRow("rank") << "StockRankReportProcc" << 5 << QStringLiteral("(pjstockcode<>'') and(1=1)")
                              << QStringLiteral("增持") << 7;
        QTest::newRow("invest") << "investCommendReportProcc" << 6
                                << QStringLiteral("((title like '%策略%')or(title like '%投资建议%')) and(1=1)") << writers << 5;
        QTest::newRow("group") << "investGroupReportProcc" << 7 << QStringLiteral("(title like '%组合%') and(1=1)")
                               << writers << 5;
        QTest::newRow("industry") << "industryReportProcc" << 8 << QStringLiteral("(trade <>'') and(1=1)")
                                  << QStringLiteral("银行") << 5;
        QTest::newRow("analyse") << "organAnalyseReportProcc" << 9 << QStringLiteral("(writer<>'') and(1=1)")
                                 << QStringLiteral("明川证券") << 5;
    }

    // The handler's name is looked up by runCategory, so the names here must match its table
    // exactly.
    void categories()
    {
        QFETCH(QString, handler);
        QFETCH(int, kind);
        QFETCH(QString, sent);
        QFETCH(QString, firstClass);
        QFETCH(int, columns);
        // A stale filter is set on purpose. The sent condition must still match the row exactly,
        // so the handler drops it.
        FilterWhere = QStringLiteral("(stale)");
        runCategory(handler);
        QCOMPARE(CurReportKind, kind);
        // The arguments are user, password, a fixed "543", page "1", page size "40" and the
        // condition. The size of 40 is why the list and its copy hold 40 rows.
        QCOMPARE(lastRequest("getcontentlist2"),
                 QStringList({"demo", "stock888", "543", "1", "40", sent}));
        QCOMPARE(ReportRows::visibleColumns(m_browser->ContentList), columns);
        QCOMPARE(m_browser->ContentList->topLevelItemCount(), 40);
        QCOMPARE(m_browser->ClassList->topLevelItem(0)->text(0), firstClass);
        // The rating selector shows only for kind 5, the rank category.
        QCOMPARE(m_browser->pjSelect->isVisibleTo(m_host.get()), kind == 5);
        QCOMPARE(CurPage, 1);
        QVERIFY(PageCount > 1);
        QCOMPARE(m_browser->CurrPageCaption->text(), QStringLiteral("1/%1").arg(PageCount));
        // The page box lists one entry per page. pageListLimit covers the cap on large counts.
        QCOMPARE(m_browser->PageList->count(), PageCount);
        // OldList is the copy of the loaded rows that "全部" brings back later.
        QCOMPARE(m_browser->OldList->topLevelItemCount(), 40);
        // Hidden type and id at the end of every row; the state picture follows the type.
        const QTreeWidgetItem *row = m_browser->ContentList->topLevelItem(0);
        // ReportRows reads the hidden type after the visible columns, and here it is either pdf or
        // doc.
        QVERIFY(QStringList({"pdf", "doc"}).contains(ReportRows::type(row)));
        QCOMPARE(ReportRows::stateIndex(row), ReportRows::stateIndexOfType(ReportRows::type(row)));
        // The last visible column, columns - 1, holds the blue "点击阅读" link text.
        QVERIFY(row->text(columns - 1) == QStringLiteral("点击阅读"));
        QCOMPARE(row->foreground(columns - 1).color(), QColor(0, 0, 255));
    }

    // The newest category lists "最新报告" and then 90 dates. Entry 1 is the first row's date D, and
    // entry 90 is D minus 89 days, one entry per day counting back.
    void newestDates()
    {
        m_browser->NewReportProcc();
        QCOMPARE(m_browser->ClassList->topLevelItemCount(), 91);
        const QDate first = QDate::fromString(m_browser->ContentList->topLevelItem(0)->text(1), "yyyy-MM-dd");
        QCOMPARE(m_browser->ClassList->topLevelItem(1)->text(0), first.toString("yyyy-MM-dd"));
        QCOMPARE(m_browser->ClassList->topLevelItem(90)->text(0), first.addDays(-89).toString("yyyy-MM-dd"));
    }

    // A directory or a named pipe in a class file's place reads as no file, and nothing waits on
    // the pipe.
    void missingClassFiles_data()
    {
        QTest::addColumn<QString>("thing");
        // An empty thing leaves no file at all at the class file paths.
        QTest::newRow("missing") << "";
        QTest::newRow("directory") << "directory";
        QTest::newRow("named pipe") << "pipe";
    }

    // The class files are renamed away, and a directory or named pipe is then put at each name.
    // The pipes list holds the NamedPipe objects for the rest of the function.
    void missingClassFiles()
    {
        QFETCH(QString, thing);
        // (cleanup puts the files back)
        QFile::rename(m_folder->file("trade.ini"), m_folder->file("trade.away"));
        QFile::rename(m_folder->file("writer.ini"), m_folder->file("writer.away"));
        QList<NamedPipe> pipes;
        for (const QString name : {"trade.ini", "writer.ini"}) {
            if (thing == QLatin1String("pipe"))
                pipes.append(NamedPipe(m_folder->file(name)));
            else if (thing == QLatin1String("directory"))
                QVERIFY(QDir().mkpath(m_folder->file(name)));
        }
        // A pipe is removed as a file. When QFile::remove fails, the entry is taken to be the
        // directory and is removed with rmdir. This runs before cleanup renames the .away files
        // back.
        const auto removeThings = qScopeGuard([this] {
            for (const QString name : {"trade.ini", "writer.ini"}) {
                if (!QFile::remove(m_folder->file(name)))
                    QDir().rmdir(m_folder->file(name));
            }
        });
        // The fund category is loaded first so there is a list whose rows and conditions can be
        // checked as unchanged afterwards.
        m_browser->fundReportProcc();
        const QStringList before = texts(m_browser->ContentList, 0);
        const int requests = m_demo.callCount("getcontentlist2");
        // Both categories need a class file. They run under a 3000 ms limit, and if they return
        // too late the function fails with this message.
        QVERIFY2(returnsWithoutBlocking([this] {
                     m_browser->industryReportProcc();
                     m_browser->organAnalyseReportProcc();
                 }, pipes, 3000),
                 "a category waited on a pipe");
        // The pipes must still be pipes afterwards: the browser neither replaced nor removed them.
        for (const NamedPipe &pipe : pipes)
            QVERIFY(pipe.isPipe());
        // Without class files, the two categories send no list request and leave the class list
        // empty. The content list stays as it was.
        QCOMPARE(m_demo.callCount("getcontentlist2"), requests);
        QCOMPARE(m_browser->ClassList->topLevelItemCount(), 0);
        QCOMPARE(texts(m_browser->ContentList, 0), before);
        // The list shown keeps its conditions: 下一页 goes on with the fund reports.
        QCOMPARE(CurWhere, QStringLiteral("(title like '%基金%')"));
        QVERIFY2(PageCount > 1, "the demo has more than one page of fund reports");
        // This is the next-page handler. Page 2 goes out with the fund condition joined to "(1=1)"
        // again.
        m_browser->bsSkinButton5Click();
        QCOMPARE(lastRequest("getcontentlist2").value(5), QStringLiteral("(title like '%基金%') and(1=1)"));
        QCOMPARE(CurPage, 2);
        // The organ category needs no class file, so it loads. That makes two requests in all:
        // page 2 and this load.
        QVERIFY(returnsWithoutBlocking([this] { m_browser->OrganReportProcc(); }, pipes, 3000));
        QCOMPARE(m_demo.callCount("getcontentlist2"), requests + 2);
        QCOMPARE(texts(m_browser->ClassList, 0), QStringList{QStringLiteral("全部")});
    }

    // Paging starts from a fund list on page 1. pages remembers its page count for the last-page
    // and beyond-the-count steps.
    void paging()
    {
        m_browser->fundReportProcc();
        const int pages = PageCount;
        const int requests = m_demo.callCount("getcontentlist2");
        // Going back from page 1 sends nothing, so the request count stays the same.
        m_browser->previousButton->click();   // page 1: nothing
        QCOMPARE(m_demo.callCount("getcontentlist2"), requests);
        m_browser->nextButton->click();
        QCOMPARE(CurPage, 2);
        // Argument 3 of the request is the page number as text.
        QCOMPARE(lastRequest("getcontentlist2").value(3), QStringLiteral("2"));
        QCOMPARE(m_browser->PageList->currentText(), QStringLiteral("2"));

        // Typing the last page and jumping lands on it. Next from there sends no request.
        m_browser->PageList->setEditText(QString::number(pages));
        m_browser->jumpButton->click();
        QCOMPARE(CurPage, pages);
        const int lastRequests = m_demo.callCount("getcontentlist2");
        m_browser->nextButton->click();   // last page: nothing
        QCOMPARE(m_demo.callCount("getcontentlist2"), lastRequests);

        m_browser->PageList->setEditText(QString::number(pages + 5));
        // For example, with 7 pages, typing 12 requests page 12, which shows no rows and the
        // caption "12/7".
        m_browser->jumpButton->click();   // beyond the count: requested as typed
        QCOMPARE(lastRequest("getcontentlist2").value(3), QString::number(pages + 5));
        QCOMPARE(m_browser->ContentList->topLevelItemCount(), 0);
        QCOMPARE(m_browser->CurrPageCaption->text(), QStringLiteral("%1/%2").arg(pages + 5).arg(pages));

        // Each entry that is not a positive number brings up one message box. A fresh
        // MessageBoxAnswers per entry answers it with Ok and collects its text.
        for (const QString bad : {"abc", "0", "-3"}) {
            MessageBoxAnswers answerer({QMessageBox::Ok});
            m_browser->PageList->setEditText(bad);
            m_browser->jumpButton->click();
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("请输入正确的数值")});
        }
    }

    // The demo is raised to 36000 reports here, and cleanup lowers it back.
    void pageListLimit()
    {
        QCOMPARE(m_demo.get("/demo/reports?count=36000"), QByteArray("count=36000\n"));
        m_browser->NewReportProcc();
        // 36000 reports at 40 a page make 900 pages. The page box stops at 501 entries, so its
        // last entry reads "501".
        QCOMPARE(PageCount, 900);
        QCOMPARE(m_browser->PageList->count(), 501);
        QCOMPARE(m_browser->PageList->itemText(500), QStringLiteral("501"));
    }

    // The page lines are read as numbers; the pager shows what was read, never the line.
    void pageLinesReadAsNumbers_data()
    {
        // page and pageCount are the third and fourth reply lines. caption is what the pager
        // shows, and listed is the page box's count.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("pageCount");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("listed");

        QTest::newRow("numbers") << "3" << "12" << "3/12" << 12;
        QTest::newRow("blanks around them") << " 3 " << "12 " << "3/12" << 12;
        // A line that is not a number reads as 0. A page beyond int range also reads 0 ("0/3"),
        // and a count of 100,000 nines reads 0, so nothing is listed and the caption is "2/0".
        QTest::newRow("no numbers") << "abc" << "x1" << "0/0" << 0;
        QTest::newRow("beyond an integer") << "99999999999" << "3" << "0/3" << 3;
        QTest::newRow("a line of 100,000 digits") << "2" << QString(100'000, u'9') << "2/0" << 0;
    }

    void pageLinesReadAsNumbers()
    {
        QFETCH(QString, page);
        QFETCH(QString, pageCount);
        QFETCH(QString, caption);
        QFETCH(int, listed);
        // The reply is fed in directly: lines are separated by \r, and there are no record lines
        // after the four header lines.
        QVERIFY(m_browser->ShowReportReply(2, QStringLiteral("OK\r允许\r") + page + u'\r' + pageCount + u'\r'));
        QCOMPARE(m_browser->CurrPageCaption->text(), caption);
        QCOMPARE(m_browser->PageList->count(), listed);
        // The page box is editable, so its text shows the page read even when it lists nothing,
        // for example "0" for "0/0".
        QCOMPARE(m_browser->PageList->currentText(), caption.section(u'/', 0, 0));
    }

    void failReply()
    {
        // The econ category is loaded first so its row copy and filter entries can be checked as
        // unchanged after the failed loads.
        m_browser->econReportProcc();
        const QStringList oldRows = texts(m_browser->OldList, 0);
        const QStringList filters = texts(m_browser->filterList, 0);
        // With a wrong password, LoadReportList returns false and one box shows the service's
        // message. The scope ends before the password is set back.
        UserInfo.Password = QStringLiteral("wrong");
        {
            MessageBoxAnswers answerer({QMessageBox::Ok});
            QVERIFY(!m_browser->LoadReportList(4, "1", QStringLiteral("(title like '%基金%')")));
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("用户名或密码错误")});
        }
        UserInfo.Password = QStringLiteral("stock888");
        // The failed load clears the shown rows but keeps the five-column layout. The copy and the
        // filter list stay as the econ load left them.
        QCOMPARE(m_browser->ContentList->topLevelItemCount(), 0);
        QCOMPARE(ReportRows::visibleColumns(m_browser->ContentList), 5);
        QCOMPARE(texts(m_browser->OldList, 0), oldRows);
        QCOMPARE(texts(m_browser->filterList, 0), filters);

        // A condition the service cannot read is a failure with its message too.
        MessageBoxAnswers second({QMessageBox::Ok});
        // "(writer=" is a condition the demo cannot parse. It fails with one message that begins
        // with the service's 查询条件有误 text.
        QVERIFY(!m_browser->LoadReportList(9, "1", QStringLiteral("(writer=")));
        QCOMPARE(second.texts().size(), 1);
        QVERIFY(second.texts().first().startsWith(QStringLiteral("查询条件有误")));
    }

    // After a failed load that changed the layout, "全部" brings back rows of the old layout;
    // each still opens its own report.
    void allAfterFailedLoadKeepsIds()
    {
        // Every row of the econ copy must carry a non-empty id so the comparison after "全部" means
        // something.
        m_browser->econReportProcc();
        QStringList ids;
        for (int i = 0; i < m_browser->OldList->topLevelItemCount(); ++i)
            ids.append(ReportRows::id(m_browser->OldList->topLevelItem(i)));
        QVERIFY(!ids.isEmpty());
        QVERIFY(!ids.contains(QString()));
        {
            MessageBoxAnswers answerer({QMessageBox::Ok});
            // Kind 1 switches the list to seven columns before the request fails, so the failure
            // leaves the seven-column layout.
            QVERIFY(!m_browser->LoadReportList(1, "1", QStringLiteral("(writer=")));
            QCOMPARE(answerer.texts().size(), 1);
        }
        QCOMPARE(ReportRows::visibleColumns(m_browser->ContentList), 7);
        // Ticking the first filter entry, "全部", refills the list from OldList in its five-column
        // rows. The ids must come back in the same order.
        m_browser->filterList->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QStringList shown;
        for (int i = 0; i < m_browser->ContentList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = m_browser->ContentList->topLevelItem(i);
            shown.append(ReportRows::id(row));
            QVERIFY(!ReportRows::type(row).isEmpty());
            QCOMPARE(ReportRows::title(row), row->text(0));   // the title leads a five-column row
        }
        QCOMPARE(shown, ids);
    }

    void emptyField()
    {
        // Report 100264 has no institution: its record line has an empty field, so the
        // fields after it move up by one.
        QVERIFY(m_browser->LoadReportList(4, "1", QStringLiteral("(id=100264)")));
        QCOMPARE(m_browser->ContentList->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = m_browser->ContentList->topLevelItem(0);
        QCOMPARE(row->text(2), QStringLiteral("-"));
        QCOMPARE(ReportRows::id(row), QStringLiteral("100264"));
    }

    void searchedRowsFirst()
    {
        // This is the same keyword condition a search sends, trailing space included.
        const QString where = QStringLiteral("keyword://银行");
        QString noFilter;
        const QStringList lines = SplitLines(CallSoap(
            "getcontentlist2", {"demo", "stock888", "543", "1", "40", where + u' '}));
        QStringList replyCodes;
        // Reply lines from the fifth on are records, and their field 5 is the stock code.
        for (const QString &line : lines.mid(4))
            replyCodes.append(SplitFields(line).value(5));
        // This is a precondition: 600000 is in the reply but not first, so any move to the front
        // would show.
        QVERIFY(replyCodes.contains("600000"));
        QVERIFY(replyCodes.first() != QStringLiteral("600000"));

        // With the key equal to a row's code, those rows lead in reply order and the rest follow
        // in reply order. The copy in OldList gets the same order.
        m_browser->SearchKey->setText(QStringLiteral("600000"));
        QVERIFY(m_browser->LoadReportList(1, "1", where));
        // The anchored pattern keeps only codes exactly equal to 600000, in reply order.
        QStringList expected = replyCodes.filter(QRegularExpression("^600000$"));
        const qsizetype matches = expected.size();
        for (const QString &code : replyCodes) {
            if (code != QStringLiteral("600000"))
                expected.append(code);
        }
        QCOMPARE(texts(m_browser->ContentList, 0), expected);
        QCOMPARE(texts(m_browser->OldList, 0), expected);
        QVERIFY(matches >= 1);

        // A key with a trailing space matches no code, so the reply order is kept. The comparison
        // is exact, not trimmed.
        m_browser->SearchKey->setText(QStringLiteral("600000 "));
        QVERIFY(m_browser->LoadReportList(1, "1", where));
        QCOMPARE(texts(m_browser->ContentList, 0), replyCodes);
        m_browser->SearchKey->clear();
    }

    void filterList()
    {
        // In the analyse category's layout, column 6 holds the ids, column 1 the date and column 2
        // the writer.
        m_browser->organAnalyseReportProcc();
        QTreeWidget *filter = m_browser->filterList;
        QTreeWidget *list = m_browser->ContentList;
        const QStringList loaded = texts(list, 6);   // ids
        QCOMPARE(filter->topLevelItem(0)->text(0), QStringLiteral("全部"));
        // A date entry and a writer entry.
        QTreeWidgetItem *dateEntry = nullptr;
        QTreeWidgetItem *writerEntry = nullptr;
        for (int i = 1; i < filter->topLevelItemCount(); ++i) {
            QTreeWidgetItem *entry = filter->topLevelItem(i);
            // Entries after "全部" are tagged in UserRole: "1" for a date and "2" for a writer. The
            // first of each is taken.
            const QString tag = entry->data(0, Qt::UserRole).toString();
            if (tag == "1" && !dateEntry)
                dateEntry = entry;
            if (tag == "2" && !writerEntry)
                writerEntry = entry;
        }
        QVERIFY(dateEntry && writerEntry);
        // Every date and writer once.
        const QStringList captions = texts(filter, 0);
        QCOMPARE(QSet<QString>(captions.begin(), captions.end()).size(), captions.size());

        // The expected ids are the date entry's rows in load order, then the writer entry's rows.
        // A row that matches both is listed under each.
        QStringList expected;
        for (const QString &caption : {dateEntry->text(0), writerEntry->text(0)}) {
            for (int i = 0; i < m_browser->OldList->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = m_browser->OldList->topLevelItem(i);
                if (row->text(1) == caption || row->text(2) == caption)
                    expected.append(row->text(6));
            }
        }
        dateEntry->setCheckState(0, Qt::Checked);
        writerEntry->setCheckState(0, Qt::Checked);
        QCOMPARE(texts(list, 6), expected);

        // After sorting, "全部" restores the loaded order.
        ContentListColumnClick(list, 0);
        filter->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QCOMPARE(texts(list, 6), loaded);

        // Nothing ticked: the list stays as it is.
        filter->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dateEntry->setCheckState(0, Qt::Unchecked);
        ContentListColumnClick(list, 1);
        const QStringList sorted = texts(list, 6);
        writerEntry->setCheckState(0, Qt::Unchecked);
        QCOMPARE(texts(list, 6), sorted);
    }

    // A writer is not listed when an entry listed before it begins with its name: "明川证券"
    // after "明川证券研究所" has no entry of its own, before it both have one.
    void filterListSkipsANameThatBeginsAnEarlierOne()
    {
        // Both writers are asked for in one condition, and pages are read until both orders have
        // been seen.
        const QString institute = QStringLiteral("明川证券研究所");
        const QString house = QStringLiteral("明川证券");
        const QString where = QStringLiteral("((writer='%1')or(writer='%2'))").arg(institute, house);
        QStringList writersInLoad;
        bool instituteFirst = false;
        bool houseFirst = false;
        // At most 20 pages are read. An empty page ends the loop, and a page without both writers
        // is skipped.
        for (int page = 1; page <= 20 && !(instituteFirst && houseFirst); ++page) {
            QVERIFY(m_browser->LoadReportList(4, QString::number(page), where));
            if (m_browser->ContentList->topLevelItemCount() == 0)
                break;
            writersInLoad = texts(m_browser->ContentList, 2);
            if (!writersInLoad.contains(institute) || !writersInLoad.contains(house))
                continue;
            QStringList writerEntries;
            for (int i = 0; i < m_browser->filterList->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *entry = m_browser->filterList->topLevelItem(i);
                if (entry->data(0, Qt::UserRole).toString() == QLatin1String("2"))
                    writerEntries.append(entry->text(0));
            }
            // If the institute's row comes first, the house has no entry. If the house comes
            // first, both are listed, house first.
            if (writersInLoad.first() == institute) {
                instituteFirst = true;
                QCOMPARE(writerEntries, QStringList{institute});
            } else {
                houseFirst = true;
                QCOMPARE(writerEntries, (QStringList{house, institute}));
            }
        }
        QVERIFY2(instituteFirst && houseFirst, "the demo's pages show both orders");
    }

    void sorting()
    {
        // Header clicks are sent as sectionClicked signals directly, without a mouse.
        m_browser->fundReportProcc();
        QTreeWidget *list = m_browser->ContentList;
        const QStringList loaded = texts(list, 5);
        SortAscending = false;
        // After the first click SortColumn is 1 and SortAscending is true. The flag names the
        // direction the next click on that column will take.
        list->header()->sectionClicked(1);   // first click: descending
        QStringList dates = texts(list, 1);
        QStringList descending = dates;
        // The dates are yyyy-MM-dd text, so string order is date order. Reversing the descending
        // list gives the ascending one.
        std::sort(descending.begin(), descending.end(), std::greater<>());
        QCOMPARE(dates, descending);
        QCOMPARE(SortColumn, 1);
        QVERIFY(SortAscending);
        list->header()->sectionClicked(1);   // then ascending
        dates = texts(list, 1);
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(dates, descending);
        // The copy keeps the order of the load.
        QCOMPARE(texts(m_browser->OldList, 5), loaded);
    }

    void classListTerms()
    {
        // The rank category's class list holds ratings. Each selected rating becomes a pjtype
        // term, and the terms are joined by "or" after the category condition.
        m_browser->StockRankReportProcc();
        QTreeWidget *classes = m_browser->ClassList;
        classes->topLevelItem(2)->setSelected(true);
        classes->topLevelItem(9)->setSelected(true);
        m_browser->ClassListClick();
        QCOMPARE(lastRequest("getcontentlist2").value(5),
                 QStringLiteral("(pjstockcode<>'') and((pjtype='增持B')or(pjtype='谨慎买入'))"));
        for (int i = 0; i < m_browser->ContentList->topLevelItemCount(); ++i)
            QVERIFY(QStringList({"增持B", "谨慎买入"}).contains(m_browser->ContentList->topLevelItem(i)->text(3)));

        // Another rating section replaces the entries and requests nothing.
        const int requests = m_demo.callCount("getcontentlist2");
        // The third section button swaps in the four sell ratings without sending a request.
        m_browser->sectionButtons.at(2)->click();
        QCOMPARE(texts(classes, 0), QStringList({"卖出", "卖出A", "卖出B", "落后大市"}));
        QCOMPARE(m_demo.callCount("getcontentlist2"), requests);

        // "全部" alone: every report of the category.
        m_browser->OrganReportProcc();
        // When "全部" is the only selection, the category condition is kept with the "(1=1)" that
        // stands for no class.
        classes->topLevelItem(0)->setSelected(true);
        m_browser->ClassListClick();
        QVERIFY(lastRequest("getcontentlist2").value(5).endsWith(QStringLiteral(") and(1=1)")));

        // Two writers: the category condition holds for both.
        m_browser->OrganReportProcc();
        // Writer entries 2 and 3 become writer terms. Every row then has one of the two writers
        // and a title that matches the organ category's morning words.
        classes->topLevelItem(2)->setSelected(true);
        classes->topLevelItem(3)->setSelected(true);
        m_browser->ClassListClick();
        const QString w1 = classes->topLevelItem(2)->text(0);
        const QString w2 = classes->topLevelItem(3)->text(0);
        QVERIFY(lastRequest("getcontentlist2").value(5).endsWith(
            QStringLiteral(" and((writer='%1')or(writer='%2'))").arg(w1, w2)));
        static const QRegularExpression morning(QStringLiteral("晨会|晨讯|早报|快报|速递|早点|快递|操作指引"));
        QVERIFY(m_browser->ContentList->topLevelItemCount() > 0);
        for (int i = 0; i < m_browser->ContentList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = m_browser->ContentList->topLevelItem(i);
            QVERIFY(row->text(2) == w1 || row->text(2) == w2);
            QVERIFY2(morning.match(row->text(0)).hasMatch(), qPrintable(row->text(0)));
        }

        // Dates of the newest reports: "最新报告" is skipped, two dates joined by one "or".
        m_browser->NewReportProcc();
        // Entry 0, "最新报告", is selected too but adds no term. Entries 1 and 3 each become a one-day
        // pubdate range, joined by a bare "or" inside " (...)".
        classes->topLevelItem(0)->setSelected(true);
        classes->topLevelItem(1)->setSelected(true);
        classes->topLevelItem(3)->setSelected(true);
        const QString d1 = classes->topLevelItem(1)->text(0);
        const QString d2 = classes->topLevelItem(3)->text(0);
        m_browser->ClassListClick();
        const QString dateTerm = QStringLiteral("(((pubdate>=UNIX_TIMESTAMP('%1 00:00:00'))and(pubdate<=UNIX_TIMESTAMP('%1 23:59:59'))))");
        QCOMPARE(lastRequest("getcontentlist2").value(5), " (" + dateTerm.arg(d1) + "or" + dateTerm.arg(d2) + ")");

        // The fund category's class list only resets the filter and the page.
        m_browser->fundReportProcc();
        // For the fund category, a class click sends nothing. It only clears FilterWhere and sets
        // the page back to 1.
        const int fundRequests = m_demo.callCount("getcontentlist2");
        FilterWhere = QStringLiteral("(x)");
        classes->topLevelItem(0)->setSelected(true);
        m_browser->ClassListClick();
        QCOMPARE(m_demo.callCount("getcontentlist2"), fundRequests);
        QCOMPARE(FilterWhere, QString());
        QCOMPARE(CurPage, 1);
    }

    void search()
    {
        m_browser->RetAll->setChecked(false);
        m_browser->SearchKey->setText(QStringLiteral("浦发"));
        m_browser->SearchButton->click();
        QVERIFY(m_browser->RetAll->isChecked());
        QCOMPARE(lastRequest("getcontentlist2").value(5), QStringLiteral("keyword://浦发 "));
        QCOMPARE(texts(m_browser->ClassList, 0), QStringList{QStringLiteral("关键字搜索")});
        QCOMPARE(ReportRows::visibleColumns(m_browser->ContentList), 7);
        QVERIFY(m_browser->ContentList->topLevelItemCount() > 0);
        QCOMPARE(FilterWhere, QString());

        // A key typed with Enter unticks the box first: an integer key searches by code.
        m_browser->SearchKey->clear();
        m_browser->SearchKey->setFocus();
        QTest::keyClicks(m_browser->SearchKey, QStringLiteral("600036"));
        QTest::keyClick(m_browser->SearchKey, Qt::Key_Return);
        QVERIFY(!m_browser->RetAll->isChecked());
        QCOMPARE(lastRequest("getcontentlist2").value(5), QStringLiteral("(pjstockcode='600036') and(1=1)"));
        QCOMPARE(m_browser->ContentList->topLevelItem(0)->text(0), QStringLiteral("600036"));

        // The keyword goes as it is; then the next category sends "(1=1)" again.
        m_browser->SearchKey->setText(QStringLiteral("a'b"));
        m_browser->SearchButton->click();
        QCOMPARE(lastRequest("getcontentlist2").value(5), QStringLiteral("keyword://a'b "));
        m_browser->fundReportProcc();
        QVERIFY(lastRequest("getcontentlist2").value(5).endsWith(QStringLiteral(" and(1=1)")));

        MessageBoxAnswers answerer({QMessageBox::Ok});
        // A key of blanks only is refused with a message, and there is no request to check.
        m_browser->SearchKey->setText(QStringLiteral("   "));
        m_browser->SearchButton->click();
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("关键字不能为空")});
    }

    void open_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("query yes") << "query yes";
        QTest::newRow("query no") << "query no";
    }

    void open()
    {
        QFETCH(QString, kind);
        const bool query = kind.startsWith("query");
        // The report must be a pdf whose file downloads. Any copy of it in the download folder is
        // removed first.
        const QString id = findReport(query ? Access::Query : Access::Ok, "FILE", true);
        QVERIFY(!id.isEmpty());
        QTreeWidgetItem *row = loadSingleRow(id);
        const QString path = reportPath(row);
        QFile::remove(path);
        // The getcontent count is taken after findReport and loadSingleRow, which call the demo
        // themselves.
        const int contents = m_demo.callCount("getcontent");
        MessageBoxAnswers answerer({kind == "query no" ? QMessageBox::No : QMessageBox::Yes});
        const qsizetype viewedBefore = viewed(path).size();
        ContentListDblClick(m_browser->ContentList);
        // Answering No leaves the content unasked for and no file written.
        if (kind == "query no") {
            QCOMPARE(answerer.texts().size(), 1);
            QCOMPARE(m_demo.callCount("getcontent"), contents);
            QVERIFY(!QFile::exists(path));
            return;
        }
        QCOMPARE(answerer.texts().size(), query ? 1 : 0);
        QVERIFY(QFile::exists(path));
        // The file's size equals the demo's bytes at the content address. That address is made
        // relative to the demo's base before it is fetched.
        QCOMPARE(QFile(path).size(), m_demo.get(contentAddress(id).mid(m_demo.baseUrl().size())).size());
        QCOMPARE(ReportRows::imageIndex(m_browser->ContentList->topLevelItem(0)), ReportRows::DownloadedImage);
        QCOMPARE(viewed(path).size(), viewedBefore + 1);
        // Nothing but the report's own file in the folder: no partial file left.
        QCOMPARE(QDir(m_folder->file("download")).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
        QFile::remove(path);
    }

    // A 3-byte "old" file stands under the report's name before the double click.
    void openPresentFile()
    {
        const QString id = findReport(Access::Ok, "FILE", true);
        QTreeWidgetItem *row = loadSingleRow(id);
        const QString path = reportPath(row);
        m_folder->writeFile("download/" + QFileInfo(path).fileName(), "old");
        const int accesses = m_demo.callCount("getaccess");
        {
            // Yes opens the file that is there: there is no getaccess call, and the viewer starts
            // once.
            MessageBoxAnswers answerer({QMessageBox::Yes});
            const int before = viewed(path).size();
            ContentListDblClick(m_browser->ContentList);
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("本地已有相同名称的文档，是否打开文档？")});
            QCOMPARE(m_demo.callCount("getaccess"), accesses);
            QCOMPARE(viewed(path).size(), before + 1);
        }
        {
            // No fetches the report again through getaccess, so the file grows past the 3 bytes of
            // "old".
            MessageBoxAnswers answerer({QMessageBox::No});
            ContentListDblClick(m_browser->ContentList);
            QCOMPARE(m_demo.callCount("getaccess"), accesses + 1);
            QVERIFY(QFile(path).size() > 3);   // fetched again
        }
        QFile::remove(path);
    }

    void downloadFailsOrIsCancelled()
    {
        // A missing file (HTTP 404): an earlier file stays as it was; none appears otherwise.
        const QString missing = findReport(Access::Ok, "MISSING", false);
        // A report whose file address fails is double-clicked. It writes no file and leaves the
        // row without the downloaded picture.
        QTreeWidgetItem *row = loadSingleRow(missing);
        const QString path = reportPath(row);
        ContentListDblClick(m_browser->ContentList);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ReportRows::imageIndex(m_browser->ContentList->topLevelItem(0)), ReportRows::NoImage);
        m_folder->writeFile("download/" + QFileInfo(path).fileName(), "earlier");
        {
            // No to the existing-file question starts a fetch that fails, and the file keeps its
            // "earlier" bytes.
            MessageBoxAnswers answerer({QMessageBox::No});
            ContentListDblClick(m_browser->ContentList);
        }
        QCOMPARE(m_folder->readFile("download/" + QFileInfo(path).fileName()), QByteArray("earlier"));
        QFile::remove(path);

        // Cancelled at the first progress: no file, no viewer.
        const QString id = findReport(Access::Ok, "FILE", true);
        row = loadSingleRow(id);
        const QString target = reportPath(row);
        QFile::remove(target);
        const int viewedBefore = viewed(target).size();
        // closable records whether close() hid the window while the transfer ran.
        bool closable = true;
        ShowHook<TDownLoadForm> hook([&closable](TDownLoadForm *window) {
            connect(window, &TDownLoadForm::progressed, window, [window, &closable] {
                // The guard acts only while a transfer runs and it is not yet cancelled, so the
                // close and cancel happen at the first progress only.
                if (!window->isTransferring() || window->Cancelled)
                    return;
                // The window refuses to close while the transfer runs.
                window->close();
                closable = !window->isVisible();
                window->cancelButton->click();
            });
        });
        // After the cancel, nothing is in the download folder, the row has no image and no viewer
        // started.
        ContentListDblClick(m_browser->ContentList);
        QVERIFY(!closable);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(m_folder->file("download")).entryList(QDir::Files), QStringList());
        QCOMPARE(ReportRows::imageIndex(m_browser->ContentList->topLevelItem(0)), ReportRows::NoImage);
        QCOMPARE(viewed(target).size(), viewedBefore);
    }

    void refusedAndTextReports()
    {
        for (const QString kind : {"FAIL", "TEXT"}) {
            // Reports whose content answer is FAIL, then TEXT, are each looked up, and the id must
            // be found.
            const QString id = findReport(Access::Ok, kind, false);
            QVERIFY2(!id.isEmpty(), qPrintable(kind));
            QStringList answer;
            // Only TEXT succeeds. Its answer has six lines starting "OK", while FAIL gives two
            // lines starting "FAIL".
            const bool result = FetchArticleContent(id, answer);
            QCOMPARE(result, kind == "TEXT");
            QCOMPARE(answer.value(0), kind == "TEXT" ? QStringLiteral("OK") : QStringLiteral("FAIL"));
            QCOMPARE(answer.size(), kind == "TEXT" ? 6 : 2);
            loadSingleRow(id);
            const int before = QDir(m_folder->file("download")).entryList(QDir::Files).size();
            ContentListDblClick(m_browser->ContentList);
            // A double click on either kind adds no file to the download folder.
            QCOMPARE(QDir(m_folder->file("download")).entryList(QDir::Files).size(), before);
        }
    }

    void cellClicksAndPreview()
    {
        // A long summary (report 100123) shows whole; the caption is the title.
        QTreeWidgetItem *row = loadSingleRow(QStringLiteral("100123"));
        const QString title = row->text(2);
        QString shownText;
        QString caption;
        // The title is read at show time. The page handling is put off by a zero timer until the
        // window's code after show has run, then the page's plain text is read once it has loaded,
        // and the dialog is accepted.
        ShowHook<TdescriptForm> hook([&shownText, &caption](TdescriptForm *window) {
            caption = window->windowTitle();
            QTimer::singleShot(0, window, [window, &shownText] {
                connect(window->content, &QWebEngineView::loadFinished, window, [window, &shownText](bool) {
                    window->content->page()->toPlainText([window, &shownText](const QString &text) {
                        shownText = text;
                        window->accept();
                    });
                });
            });
        });
        // A click in the preview column (column 5 in the seven-column layout).
        const int x = 100 + 80 + 255 + 100 + 100 + 30;
        const QRect rowRect = m_browser->ContentList->visualItemRect(row);
        QTest::mouseClick(m_browser->ContentList->viewport(), Qt::LeftButton, {}, QPoint(x, rowRect.center().y()));
        // The page renders asynchronously, so the function waits up to 20 seconds for the text.
        QTRY_VERIFY_WITH_TIMEOUT(!shownText.isEmpty(), 20000);
        QCOMPARE(caption, title);
        QVERIFY(shownText.contains(title));
        QVERIFY(!shownText.contains(QStringLiteral("<b>")));   // markup is rendered
        QVERIFY(shownText.trimmed().endsWith(QStringLiteral("摘要结束")));
        // Argument 2 of the getdescript request is the report's id.
        QCOMPARE(lastRequest("getdescript").value(2), QStringLiteral("100123"));
    }

    // The download's request carries the client's own headers; the body lands in the file.
    void downloadRequest()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray request;
        // The request is gathered until its blank line. The "answered" property makes sure the
        // reply is written once, however much more data arrives.
        connect(&server, &QTcpServer::newConnection, &server, [&server, &request] {
            QTcpSocket *socket = server.nextPendingConnection();
            auto answer = [socket, &request] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
                socket->disconnectFromHost();
            };
            connect(socket, &QTcpSocket::readyRead, socket, answer);
            // answer() is also called straight away, in case data is already waiting when the
            // connection is taken.
            answer();
        });
        const QString name = QStringLiteral("报头.doc");
        // A bare download window is driven here: a non-ASCII file name, a local address, and
        // StartDownClick, which returns true once the file is saved.
        TDownLoadForm window(m_host.get());
        window.FileName = name;
        window.Url = QStringLiteral("http://127.0.0.1:%1/r.doc").arg(server.serverPort());
        window.show();
        QVERIFY(window.StartDownClick());
        QCOMPARE(m_folder->readFile("download/" + name), QByteArray("hello"));
        // Split on '\n', each header line keeps its trailing '\r', which is why the comparisons
        // include it.
        const QList<QByteArray> lines = request.split('\n');
        QVERIFY2(lines.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r"), request.constData());
        QVERIFY2(lines.contains("Accept: text/html, */*\r"), request.constData());
        QFile::remove(m_folder->file("download/" + name));
    }

    // The demo's reading of condition texts: what it finds, and a "FAIL" for what it cannot read.
    void serviceConditions_data()
    {
        // When everyRow is empty, the condition is expected to find no records.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("everyRow");   // a pattern every record line matches
        QTest::newRow("writer") << QStringLiteral("(writer='明川证券') and(1=1)") << "OK" << QStringLiteral("\\|明川证券\\|");
        QTest::newRow("like and or") << QStringLiteral("((title like '%基金%')or(title like '%组合%'))") << "OK"
                                     << QStringLiteral("基金|组合");
        // A quote doubled inside a string is read as one quote. The condition is valid and finds
        // nothing.
        QTest::newRow("doubled quote") << "(pjtype='O''Neil')" << "OK" << QString();
        QTest::newRow("date range") << QStringLiteral("(pubdate>=UNIX_TIMESTAMP('%1 00:00:00'))and(pubdate<=UNIX_TIMESTAMP('%1 23:59:59'))")
                                           .arg(QDate::currentDate().toString("yyyy-MM-dd"))
                                    << "OK" << QDate::currentDate().toString("yyyy-MM-dd");
        QTest::newRow("keyword") << QStringLiteral("keyword://招商银行 ") << "OK" << QStringLiteral("招商银行");
        QTest::newRow("unknown column") << "(nosuch='1')" << "FAIL" << QString();
        QTest::newRow("open quote") << "(title like '%x)" << "FAIL" << QString();
        QTest::newRow("bad date") << "(pubdate>=UNIX_TIMESTAMP('tomorrow'))" << "FAIL" << QString();
        // Nesting 5000 brackets deep and a trailing "and" are refused, along with an unknown
        // column, an open quote and an unreadable date.
        QTest::newRow("deep nesting") << QString(5000, u'(') + "1=1" + QString(5000, u')') << "FAIL" << QString();
        QTest::newRow("dangling and") << "(1=1) and" << "FAIL" << QString();
    }

    void serviceConditions()
    {
        QFETCH(QString, where);
        QFETCH(QString, status);
        QFETCH(QString, everyRow);
        const QStringList lines = SplitLines(CallSoap("getcontentlist2", {"demo", "stock888", "543", "1", "40", where}));
        QCOMPARE(lines.value(0), status);
        if (status == QLatin1String("FAIL")) {
            QVERIFY(lines.value(1).startsWith(QStringLiteral("查询条件有误")));
            return;
        }
        // With no pattern, the reply has only its four header lines.
        if (everyRow.isEmpty()) {
            QCOMPARE(lines.size(), 4);
            return;
        }
        QVERIFY(lines.size() > 4);
        const QRegularExpression pattern(everyRow);
        for (const QString &line : lines.mid(4))
            QVERIFY2(pattern.match(line).hasMatch(), qPrintable(line));
    }

    void hitTest_data()
    {
        // Column widths are 100, 80 and 70. An x on a border, or one pixel right of it, gives -1:
        // 100 and 101 give -1 and 102 gives column 1. 179 is still column 1, and 500 is past the
        // 250-pixel total.
        QTest::addColumn<bool>("firstDraggedToEnd");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("column");
        QTest::newRow("inside first") << false << 50 << 0;
        QTest::newRow("boundary") << false << 100 << -1;
        QTest::newRow("one right of boundary") << false << 101 << -1;
        QTest::newRow("two right of boundary") << false << 102 << 1;
        QTest::newRow("last pixel of second") << false << 179 << 1;
        QTest::newRow("beyond") << false << 500 << -1;
        // Widths 80, 70, 100 in the header's order after the drag.
        QTest::newRow("dragged: first shown") << true << 50 << 1;
        QTest::newRow("dragged: border") << true << 81 << -1;
        QTest::newRow("dragged: second shown") << true << 100 << 2;
        QTest::newRow("dragged: last shown") << true << 200 << 0;
    }

    void hitTest()
    {
        QFETCH(bool, firstDraggedToEnd);
        QFETCH(int, x);
        QFETCH(int, column);
        // The list stands alone and is never shown. columnAt answers with the logical column under
        // x.
        QTreeWidget list;
        list.setColumnCount(3);
        list.setColumnWidth(0, 100);
        list.setColumnWidth(1, 80);
        list.setColumnWidth(2, 70);
        list.resize(600, 200);
        if (firstDraggedToEnd)
            list.header()->moveSection(0, 2);
        QCOMPARE(columnAt(&list, x), column);
    }

    // After the user has dragged 点击预览 to the front, a click on it still previews.
    void previewColumnDragged()
    {
        QTreeWidgetItem *row = loadSingleRow(QStringLiteral("100123"));
        QVERIFY(row);
        QHeaderView *header = m_browser->ContentList->header();
        // Column 5 is the preview column, and it is dragged to the front before the click.
        QCOMPARE(m_browser->ContentList->headerItem()->text(5), QStringLiteral("点击预览"));
        header->moveSection(5, 0);
        QString previewed;
        ShowHook<TdescriptForm> hook([&previewed](TdescriptForm *window) {
            previewed = window->windowTitle();
            // The hook records the title, and a zero timer rejects the dialog once it is up.
            QTimer::singleShot(0, window, &QDialog::reject);
        });
        const QRect rowRect = m_browser->ContentList->visualItemRect(row);
        QTest::mouseClick(m_browser->ContentList->viewport(), Qt::LeftButton, {}, QPoint(30, rowRect.center().y()));
        QTRY_COMPARE(previewed, row->text(2));
        header->moveSection(0, 5);
    }

    // Last, because it ends every running event loop as quitting the application does: a
    // download cut short that way leaves no file under the report's name and starts no viewer.
    void downloadCutShortByQuitting()
    {
        // A server that announces a report and sends it slowly.
        QTcpServer server;
        // The server announces 100000 bytes and sends 1000 every 150 ms, so the download is still
        // running at its first progress.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 100000\r\n\r\n");
            // A piece now and then (progress is reported at most every 100 ms).
            auto *pieces = new QTimer(socket);
            connect(pieces, &QTimer::timeout, socket, [socket] { socket->write(QByteArray(1000, 'x')); });
            pieces->start(150);
        });
        const QString name = QStringLiteral("截断的报告.pdf");
        const QString target = m_folder->file("download/" + name);
        const int viewedBefore = viewed(target).size();
        TDownLoadForm window(m_host.get());
        window.FileName = name;
        window.Url = QStringLiteral("http://127.0.0.1:%1/report.pdf").arg(server.serverPort());
        bool quit = false;
        // At the first progress between zero and the total, the handler quits the application's
        // loop once. That ends the loop the window is waiting in.
        connect(&window, &TDownLoadForm::progressed, &window, [&quit](qint64 received, qint64 total) {
            if (!quit && received > 0 && received < total) {
                quit = true;
                QCoreApplication::exit(0);
            }
        });
        window.show();
        // StartDownClick returns false for a download cut short this way.
        const bool received = window.StartDownClick();
        // A new run of the application's loop lets event loops run again.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // The zero timer ends this new run of the loop at once.
        QCoreApplication::exec();
        QVERIFY(quit);
        QVERIFY(!received);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(m_folder->file("download")).entryList(QDir::Files), QStringList());
        QCOMPARE(viewed(target).size(), viewedBefore);
    }

private:
    // Ok and Query stand for the getaccess answers "OK" and "QUERY" that findReport looks for.
    enum class Access { Ok, Query };

    void runCategory(const QString &handler)
    {
        // Maps each name in the categories data to its handler. The call below runs the handler
        // for the name given.
        const QHash<QString, void (ReportBrowser::*)()> handlers{
                {"NewReportProcc", &ReportBrowser::NewReportProcc},
                {"OrganReportProcc", &ReportBrowser::OrganReportProcc},
                {"econReportProcc", &ReportBrowser::econReportProcc},
                {"otherReportProcc", &ReportBrowser::otherReportProcc},
                {"fundReportProcc", &ReportBrowser::fundReportProcc},
                {"StockRankReportProcc", &ReportBrowser::StockRankReportProcc},
                {"investCommendReportProcc", &ReportBrowser::investCommendReportProcc},
                {"investGroupReportProcc", &ReportBrowser::investGroupReportProcc},
                {"industryReportProcc", &ReportBrowser::industryReportProcc},
                {"organAnalyseReportProcc", &ReportBrowser::organAnalyseReportProcc},
            };
        (m_browser->*handlers.value(handler))();
    }

    // Returns the arguments of the most recent call of the operation that the demo recorded.
    QStringList lastRequest(const QString &operation) const { return m_demo.lastRequest(operation); }

    // The first report whose access and content answers are of the kinds asked for (content
    // "FILE" with a file that downloads, "MISSING" for a file address that fails, "TEXT",
    // "FAIL").
    QString findReport(Access access, const QString &content, bool pdf)
    {
        // Scans ids 100001 to 100399 and returns the first that fits. If none fits, it returns an
        // empty string.
        for (int id = 100001; id < 100400; ++id) {
            const QString number = QString::number(id);
            const QStringList accessLines = SplitLines(CallSoap("getaccess", {"demo", "stock888", number}));
            if (accessLines.value(0) != (access == Access::Query ? "QUERY" : "OK"))
                continue;
            const QStringList lines = SplitLines(CallSoap("getcontent", {"demo", "stock888", number}));
            QString kind = lines.value(0) == "FAIL" ? "FAIL" : lines.value(1);
            if (kind == "FILE") {
                if (pdf && lines.value(3) != "pdf")
                    continue;
                if (m_demo.get(lines.value(6).mid(m_demo.baseUrl().size())).isEmpty())
                    kind = "MISSING";
            }
            if (kind == content)
                return number;
        }
        return {};
    }

    QString contentAddress(const QString &id) const
    {
        return SplitLines(CallSoap("getcontent", {"demo", "stock888", id})).value(6);
    }

    QTreeWidgetItem *loadSingleRow(const QString &id)
    {
        // Loads by id in the seven-column kind 1. The result is null unless the load succeeds with
        // exactly one row.
        if (!m_browser->LoadReportList(1, "1", "(id=" + id + ")") || m_browser->ContentList->topLevelItemCount() != 1)
            return nullptr;
        QTreeWidgetItem *row = m_browser->ContentList->topLevelItem(0);
        // Only this row is left selected, because the double-click handler is given the list, not
        // a row.
        m_browser->ContentList->clearSelection();
        row->setSelected(true);
        return row;
    }

    QString reportPath(const QTreeWidgetItem *row) const
    {
        // The path is the title in column 2, a dot and the hidden type, passed through
        // CleanFileName and placed under download.
        return m_folder->file("download/" + CleanFileName(row->text(2) + "." + ReportRows::type(row)));
    }

    // The starts of the viewer the file's type calls for, with the file as its one argument.
    QList<ShellRecorder::Start> viewed(const QString &path) const
    {
        // A start counts only if it runs the viewer for the file's type, takes the file as its one
        // argument and runs in the program folder.
        QList<ShellRecorder::Start> starts;
        for (const ShellRecorder::Start &start : m_shell->started()) {
            if (start.program == viewerProgram(path) && start.arguments == QStringList{path}
                && QDir(start.workingDirectory) == QDir(m_folder->path()))
                starts.append(start);
        }
        return starts;
    }

    DemoService m_demo;
    // These members are set up in init and initTestCase. m_browser does not own its widget; the
    // host does.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<ShellRecorder> m_shell;
    std::unique_ptr<QWidget> m_host;
    ReportBrowser *m_browser = nullptr;
};

int main(int argc, char *argv[])
{
    TdescriptForm::registerScheme();
    QApplication app(argc, argv);
    ReportBrowserTest test;
    // The private slots run in declaration order, so downloadCutShortByQuitting runs after every
    // other function.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ReportBrowser.moc"
