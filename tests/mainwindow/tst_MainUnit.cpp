// The main window against the demo service: start, login through the real dialog, the code
// table, the exit question with its logout, and the minute account refresh.

#include "desktop/WindowOwners.h"
#include "mainwindow/MainUnit.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/CodeTable.h"
#include "service/ReplyText.h"
#include "service/StringZip.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/PackedRepeat.h"
#include "support/ShellRecorder.h"
#include "support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <memory>

namespace {

const QString Caption = QStringLiteral("Quorvane证券决策系统 大众版 2.15");
const QString CodeTableError = QStringLiteral("读取股票代码列表出错，请重新启动软件");
const QString ExitQuestion = QStringLiteral("确实要退出本系统吗?");

QByteArray codeTableRows(const QStringList &rows)
{
    return Gbk::encode(rows.join(u'\r') + u'\r');
}

} // namespace

class TestMainUnit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void titleFromCreation();
    void cancelledLoginLoadsNothing();
    void loginShowsHomePageAndClosingAsks();
    void unloadableCodeTableWarnsOnceTimersOff_data();
    void unloadableCodeTableWarnsOnceTimersOff();
    void badCodeTableReplyKeepsGoodTable_data();
    void badCodeTableReplyKeepsGoodTable();
    void closingBeforeLoginAsksNothing();
    void accountRefresh_data();
    void accountRefresh();

private:
    std::unique_ptr<TempProgramFolder> freshFolder() const;
    void writeCodeTables(const TempProgramFolder &folder) const;

    std::unique_ptr<DemoService> m_demo;
};

void TestMainUnit::initTestCase()
{
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
}

void TestMainUnit::init()
{
    UserInfo = TUserInfo();
    LoggedIn = false;
    CodeTable.clear();
    HKCodeTable.clear();
}

std::unique_ptr<TempProgramFolder> TestMainUnit::freshFolder() const
{
    auto folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
    folder->writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    return folder;
}

// Fresh tables, so the login does not fetch them.
void TestMainUnit::writeCodeTables(const TempProgramFolder &folder) const
{
    folder.writeFile(QStringLiteral("codetable.dat"),
                     codeTableRows({QStringLiteral("SH|SH600000|600000|600000|浦发银行"),
                                    QStringLiteral("SZ|SZ000001|000001|000001|平安银行")}));
    folder.writeFile(QStringLiteral("codetablehk.dat"),
                     codeTableRows({QStringLiteral("HK|HKHK0005|0005|HK0005|汇丰控股")}));
}

void TestMainUnit::titleFromCreation()
{
    const auto folder = freshFolder();
    TMainForm window;
    QCOMPARE(window.windowTitle(), Caption);
    QCOMPARE(applicationTitle(), Caption);
    QCOMPARE(MainForm, &window);
    QVERIFY(window.CMTimer->isActive());
    QVERIFY(!window.UpdateIndexTimer->isActive());
    QVERIFY(!window.Userinfotimer->isActive());
    QVERIFY(!window.StockListPnl->isVisible());
}

void TestMainUnit::cancelledLoginLoadsNothing()
{
    const auto folder = freshFolder();
    const QStringList operations{QStringLiteral("login"), QStringLiteral("getstocklist4type"),
                                 QStringLiteral("userinfo")};
    QList<int> callsBefore;
    for (const QString &operation : operations)
        callsBefore.append(m_demo->callCount(operation));
    TMainForm window;
    LoginDriver driver({}, {});
    window.show();

    QVERIFY(driver.sawDialog());
    QVERIFY(!LoggedIn);
    QVERIFY(!window.isVisible());
    QVERIFY(window.HomeBrowser->url().isEmpty());
    QVERIFY(CodeTable.isEmpty());
    QVERIFY(!window.UpdateIndexTimer->isActive());
    QVERIFY(!window.Userinfotimer->isActive());
    for (int i = 0; i < operations.size(); ++i)
        QCOMPARE(m_demo->callCount(operations.at(i)), callsBefore.at(i));
}

void TestMainUnit::loginShowsHomePageAndClosingAsks()
{
    const auto folder = freshFolder();
    writeCodeTables(*folder);
    TMainForm window;
    LoginDriver driver(QStringLiteral("demo"), QStringLiteral("stock888"));
    MessageBoxAnswers answers({QMessageBox::No, QMessageBox::Yes});
    window.show();

    QVERIFY(LoggedIn);
    QVERIFY(window.isVisible());
    QCOMPARE(window.FunTabs->currentWidget(), window.HomePage);
    QTRY_COMPARE(window.HomeBrowser->url().path(), QStringLiteral("/member/modules/stock/pro/home/index.html"));
    QCOMPARE(CodeTable.size(), 2);
    QCOMPARE(HKCodeTable.size(), 1);
    QVERIFY(window.UpdateIndexTimer->isActive());
    QVERIFY(window.Userinfotimer->isActive());
    QVERIFY(answers.texts().isEmpty());

    // No: the window stays and nothing is sent.
    const int callsBeforeNo = m_demo->callCount();
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(answers.texts(), QStringList{ExitQuestion});
    QCOMPARE(m_demo->callCount(), callsBeforeNo);

    // Yes: one "logout", and the window closes.
    QVERIFY(window.close());
    QCOMPARE(answers.texts(), (QStringList{ExitQuestion, ExitQuestion}));
    QCOMPARE(m_demo->callCount(QStringLiteral("logout")), 1);
    QVERIFY(!window.isVisible());
}

void TestMainUnit::unloadableCodeTableWarnsOnceTimersOff_data()
{
    QTest::addColumn<QString>("kind");
    // A table that cannot be created stays missing after the login's fetch.
    QTest::newRow("missing") << QStringLiteral("missing");
    // A fresh table (not fetched again) whose row has too few fields.
    QTest::newRow("short row") << QStringLiteral("short row");
}

void TestMainUnit::unloadableCodeTableWarnsOnceTimersOff()
{
    QFETCH(QString, kind);
    const auto folder = freshFolder();
    writeCodeTables(*folder);
    if (kind == QLatin1String("missing")) {
        QFile::remove(folder->file(QStringLiteral("codetable.dat")));
        QVERIFY(QFile::link(folder->file(QStringLiteral("no-such-folder/codetable.dat")),
                            folder->file(QStringLiteral("codetable.dat"))));
    } else {
        folder->writeFile(QStringLiteral("codetable.dat"), codeTableRows({QStringLiteral("SH|SH600000")}));
    }

    TMainForm window;
    LoginDriver driver(QStringLiteral("demo"), QStringLiteral("stock888"));
    MessageBoxAnswers answers;
    window.show();
    QVERIFY(handlePostedEvents());   // a second warning posted for later would be in by then

    QVERIFY(LoggedIn);
    QCOMPARE(answers.texts(), QStringList{CodeTableError});
    QVERIFY(!window.UpdateIndexTimer->isActive());
    QVERIFY(!window.Userinfotimer->isActive());
    QVERIFY(HKCodeTable.isEmpty());   // loaded only after the first table
    QCOMPARE(window.ShIndexText->text(), QStringLiteral("0.00 0.00"));
}

void TestMainUnit::badCodeTableReplyKeepsGoodTable_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("replaces");

    // A row at its longest: every field at its capacity, then CR LF.
    const QByteArray longest = "SH|SH600001|600001|SH600001|ABCDEFGHIJKLMNOPQRST\r\n";
    QCOMPARE(longest.size(), LongestCodeTableRow);

    QTest::newRow("good table") << packed(codeTableRows({QStringLiteral("SZ|SZ000002|000002|000002|万科Ａ")})) << true;
    QTest::newRow("row with too few fields") << packed("SH|SH600000|600000\r") << false;
    QTest::newRow("longest rows up to the bound") << packedRepeat({}, longest, MaxCodeTableBytes) << true;
    // The same rows and one blank row more: one byte beyond the bound.
    QTest::newRow("one byte beyond the bound") << packedRepeat("\n", longest, MaxCodeTableBytes + 1) << false;
    QTest::newRow("tiny rows beyond the row bound") << packedRepeat({}, "1|2|3|4|5\r", MaxCodeTableBytes) << false;
    QTest::newRow("one field up to the bound") << packedRepeat({}, "x", MaxCodeTableBytes) << false;
    // Exactly as many rows as a table may hold, and one more.
    const QByteArray tiny = "1|2|3|4|5\r";
    QTest::newRow("tiny rows at the row bound") << packedRepeat({}, tiny, MaxCodeTableRows * tiny.size()) << true;
    QTest::newRow("tiny rows one beyond the row bound")
        << packedRepeat({}, tiny, (MaxCodeTableRows + 1) * tiny.size()) << false;
    // No stock row at all is no table.
    QTest::newRow("empty table") << packed(QByteArray()) << false;
    QTest::newRow("blank rows only") << packed("\r\n \r\n\r") << false;
    QTest::newRow("separators only") << packed("||||\r|\r") << false;
    QTest::newRow("bomb of 250 MB") << packedRepeat({}, longest, qint64(250) * 1000 * 1000) << false;
}

void TestMainUnit::badCodeTableReplyKeepsGoodTable()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, replaces);
    const auto folder = freshFolder();
    writeCodeTables(*folder);
    const QString path = folder->file(QStringLiteral("codetable.dat"));
    const QByteArray good = folder->readFile(QStringLiteral("codetable.dat"));
    // Old enough to be fetched again at this login.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3 * 3600);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    QVERIFY(m_demo->setOverride(QStringLiteral("getstocklist4type"), QString::fromLatin1(reply), 1));
    const int fetches = m_demo->callCount(QStringLiteral("getstocklist4type"));

    TMainForm window;
    LoginDriver driver(QStringLiteral("demo"), QStringLiteral("stock888"));
    MessageBoxAnswers answers;
    window.show();
    QVERIFY(handlePostedEvents());

    QVERIFY(LoggedIn);
    QCOMPARE(m_demo->callCount(QStringLiteral("getstocklist4type")), fetches + 1);
    QCOMPARE(answers.texts(), QStringList());
    QVERIFY(window.UpdateIndexTimer->isActive());
    if (replaces) {
        const QByteArray table = ZipString(reply, false);
        QCOMPARE(folder->readFile(QStringLiteral("codetable.dat")), table);
        QCOMPARE(CodeTable.size(), SplitLines(Gbk::decode(table)).size());
    } else {
        // The good table, byte for byte and as old as it was, so the next login asks again.
        QCOMPARE(folder->readFile(QStringLiteral("codetable.dat")), good);
        QCOMPARE(QFileInfo(path).lastModified(), written);
        QCOMPARE(CodeTable.size(), 2);
        QCOMPARE(CodeTable.at(0).code, QStringLiteral("SH600000"));
    }
}

void TestMainUnit::closingBeforeLoginAsksNothing()
{
    // The service announces another version: the login dialog starts the updater and closes
    // the main window before anybody logged in.
    const auto folder = freshFolder();
    const ShellRecorder shell;
    QVERIFY(m_demo->setVersion(QStringLiteral("2.0")));
    const int logoutsBefore = m_demo->callCount(QStringLiteral("logout"));
    TMainForm window;
    MessageBoxAnswers answers;
    window.show();
    QVERIFY(m_demo->setVersion(QStringLiteral("1.0")));

    QTRY_COMPARE(shell.started().size(), 1);
    QCOMPARE(shell.started().first().arguments, QStringList{});
    QVERIFY(!LoggedIn);
    QVERIFY(!window.isVisible());
    QVERIFY(answers.texts().isEmpty());
    QCOMPARE(m_demo->callCount(QStringLiteral("logout")), logoutsBefore);
}

void TestMainUnit::accountRefresh_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QDateTime>("endTime");
    QTest::addColumn<int>("endDays");
    QTest::addColumn<double>("money");

    const QString before = QStringLiteral("旧等级");
    const QDateTime beforeTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime in90Days(QDate::currentDate().addDays(90), QTime(8, 0));
    QTest::newRow("seven lines") << QStringLiteral("demo") << QStringLiteral("VIP会员")
                                 << QDateTime(QDate::currentDate().addDays(365), QTime(0, 0)) << 365 << 1280.5;
    QTest::newRow("days not a number") << QStringLiteral("nodays") << QStringLiteral("钻石会员") << in90Days << 0
                                       << 88.5;
    QTest::newRow("balance beyond range") << QStringLiteral("hugecoins") << QStringLiteral("钻石会员") << in90Days
                                          << 90 << 0.0;
    QTest::newRow("six lines") << QStringLiteral("sixlines") << before << beforeTime << 7 << 9.5;
    QTest::newRow("eight lines") << QStringLiteral("eightlines") << before << beforeTime << 7 << 9.5;
    QTest::newRow("FAIL") << QStringLiteral("wrong") << before << beforeTime << 7 << 9.5;
    // The grade is already replaced when the expiry turns out to be no date.
    QTest::newRow("expiry not a date") << QStringLiteral("nodate") << QStringLiteral("钻石会员") << beforeTime << 7
                                       << 9.5;
}

void TestMainUnit::accountRefresh()
{
    QFETCH(QString, account);
    QFETCH(QString, grade);
    QFETCH(QDateTime, endTime);
    QFETCH(int, endDays);
    QFETCH(double, money);

    const auto folder = freshFolder();
    TMainForm window;
    UserInfo.UserName = account;
    UserInfo.Password = account == QLatin1String("demo") ? QStringLiteral("stock888") : account;
    UserInfo.Grade = QStringLiteral("旧等级");
    UserInfo.EndTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    UserInfo.EndDays = 7;
    UserInfo.Money = 9.5;
    if (account == QLatin1String("wrong"))
        UserInfo.UserName = QStringLiteral("demo");   // with the password "wrong": a FAIL reply

    const int before = m_demo->callCount(QStringLiteral("userinfo"));
    window.UserinfotimerTimer();
    QCOMPARE(m_demo->callCount(QStringLiteral("userinfo")), before + 1);

    QCOMPARE(UserInfo.Grade, grade);
    QCOMPARE(UserInfo.EndTime, endTime);
    QCOMPARE(UserInfo.EndDays, endDays);
    QCOMPARE(UserInfo.Money, money);
    UserInfo = TUserInfo();
}

QTEST_MAIN(TestMainUnit)
#include "tst_MainUnit.moc"
