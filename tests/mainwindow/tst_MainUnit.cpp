// The main window against the demo service: start, login through the real dialog, the code
// table, the exit question with its logout, and the minute account refresh.

#include "charts/DrawHKStockUnit.h"
#include "charts/DrawStockUnit.h"
#include "desktop/WindowOwners.h"
#include "mainwindow/MainUnit.h"
#include "platform/Gbk.h"
#include "platform/ShortDate.h"
#include "service/CodeTable.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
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
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRandomGenerator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <memory>

#include <sys/stat.h>

namespace {

// Drives the main window TMainForm against a local demo service, each test in a fresh temporary
// program folder, with the login dialog, message boxes and shell answered by helpers created
// before the window is shown. init resets the shared globals UserInfo, LoggedIn, CodeTable and
// HKCodeTable before every test, since the window reads and writes them and one test's login would
// otherwise carry into the next. The code-table tests prepare the two table files (fresh, damaged
// or aged) and set one-shot service overrides, then check how many fetches the login sent, what
// was written back and which single warning appeared. The account tests call the minute refresh
// slot directly and compare the fields it leaves.
const QString Caption = QStringLiteral("Quorvane证券决策系统 大众版 2.15");
const QString CodeTableError = QStringLiteral("读取股票代码列表出错，请重新启动软件");
const QString ExitQuestion = QStringLiteral("确实要退出本系统吗?");

// Joins the rows with a CR after each one, the last included, and encodes them as GBK; rows "a"
// and "b" give "a\rb\r".
QByteArray codeTableRows(const QStringList &rows)
{
    return Gbk::encode(rows.join(u'\r') + u'\r');
}

// The Shanghai and Shenzhen table and the Hong Kong table inside the program folder, as
// writeCodeTables fills them.
const QString ShSzFile = QStringLiteral("codetable.dat");
const QString HkFile = QStringLiteral("codetablehk.dat");

// The table file as a copy, a restore or another program can leave it, with a fresh time: the
// demo's own table cut after a separator in the middle of a row, random bytes, or nothing.
// "pipe" puts a named pipe in its place.
void damageTable(const TempProgramFolder &folder, const QString &file, const QString &damage, const QByteArray &whole)
{
    const QString path = folder.file(file);
    // mkfifo fails when the path exists, so the old file goes first; written bytes then also
    // replace a file rather than extend it.
    QFile::remove(path);
    if (damage == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        return;
    }
    QByteArray bytes;
    if (damage == QLatin1String("cut")) {
        // Keeps everything up to and including the first '|' found from the middle on, so the
        // table ends inside a row; for a 1000-byte table whose next '|' is at 503 the first 504
        // bytes stay. With no '|' after the middle, indexOf gives -1 and the result is empty.
        bytes = whole.left(whole.indexOf('|', whole.size() / 2) + 1);
    } else if (damage == QLatin1String("random")) {
        // A fixed seed gives the same 4096 bytes on every run, filled as 1024 32-bit words.
        QRandomGenerator random(29);
        bytes.resize(4096);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    }
    // Guards the test's premise: damaged bytes that still loaded would prove nothing. "empty"
    // reaches here with no bytes at all.
    QVERIFY(!LoadsAsCodeTable(bytes));
    folder.writeFile(file, bytes);
}

// The demo's unpacked table of the kind ("stock" or "hkstock").
QByteArray demoTable(const QString &kind)
{
    // Asks the service for the table with the demo account and unpacks the reply, giving the bytes
    // damagedCodeTableIsFetched expects the login's fetch to write back.
    const QString reply = CallSoap(QStringLiteral("getstocklist4type"),
                                   {LoginDriver::demoUser(), LoginDriver::demoPassword(), kind});
    return ZipString(reply.toLatin1(), false);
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
    void damagedCodeTableIsFetched_data();
    void damagedCodeTableIsFetched();
    void damagedCodeTableBadFetchWarnsOnce_data();
    void damagedCodeTableBadFetchWarnsOnce();
    void badCodeTableReplyKeepsGoodTable_data();
    void badCodeTableReplyKeepsGoodTable();
    void closingBeforeLoginAsksNothing();
    void accountRefresh_data();
    void accountRefresh();

private:
    std::unique_ptr<TempProgramFolder> freshFolder() const;
    void writeCodeTables(const TempProgramFolder &folder) const;

    // One service for the whole run; its call counters keep counting across tests, so each test
    // compares counts against the value read before its own actions.
    std::unique_ptr<DemoService> m_demo;
};

void TestMainUnit::initTestCase()
{
    // Fixes the short date format, so date text the tests build or compare uses yyyy-MM-dd
    // whatever the system locale.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
}

void TestMainUnit::init()
{
    // Without this reset, a login, account or table left by one test would leak into the next.
    UserInfo = TUserInfo();
    LoggedIn = false;
    CodeTable.clear();
    HKCodeTable.clear();
}

std::unique_ptr<TempProgramFolder> TestMainUnit::freshFolder() const
{
    auto folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
    // The local version 1.0; closingBeforeLoginAsksNothing makes the service announce a different
    // one.
    folder->writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    return folder;
}

// Fresh tables, so the login does not fetch them.
void TestMainUnit::writeCodeTables(const TempProgramFolder &folder) const
{
    // Two SH/SZ rows and one HK row, so a login that reads these files gives table sizes 2 and 1.
    folder.writeFile(QStringLiteral("codetable.dat"),
                     codeTableRows({QStringLiteral("SH|SH600000|600000|600000|浦发银行"),
                                    QStringLiteral("SZ|SZ000001|000001|000001|平安银行")}));
    folder.writeFile(QStringLiteral("codetablehk.dat"),
                     codeTableRows({QStringLiteral("HK|HKHK0005|0005|HK0005|汇丰控股")}));
}

void TestMainUnit::titleFromCreation()
{
    const auto folder = freshFolder();
    // Constructing alone, without show, already sets the caption, registers the window as MainForm
    // and starts only CMTimer; the index and account timers wait for a login.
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
    // Taken before the window exists, because the service's counters run across the whole test
    // run.
    QList<int> callsBefore;
    for (const QString &operation : operations)
        callsBefore.append(m_demo->callCount(operation));
    TMainForm window;
    // Given no name or password; the checks below expect the dialog seen and no login.
    LoginDriver driver({}, {});
    // show opens the login dialog; after it is left without a login the window stays hidden and
    // none of the three operations is called.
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
    // Answers the two exit questions in order: No to the first close, Yes to the second.
    MessageBoxAnswers answers({QMessageBox::No, QMessageBox::Yes});
    window.show();

    QVERIFY(LoggedIn);
    QVERIFY(window.isVisible());
    QCOMPARE(window.FunTabs->currentWidget(), window.HomePage);
    // Waited for, since the browser reports its address only after it starts loading.
    QTRY_COMPARE(window.HomeBrowser->url().path(), QStringLiteral("/member/modules/stock/pro/home/index.html"));
    QCOMPARE(CodeTable.size(), 2);
    QCOMPARE(HKCodeTable.size(), 1);
    QVERIFY(window.UpdateIndexTimer->isActive());
    QVERIFY(window.Userinfotimer->isActive());
    // Nothing was asked during the login: the fresh tables loaded without a warning.
    QVERIFY(answers.texts().isEmpty());

    // No: the window stays and nothing is sent.
    const int callsBeforeNo = m_demo->callCount();
    // close returns false when the question was answered No.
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
    // What is in the table's place cannot be replaced by the login's fetch: a link into a
    // missing folder stays missing, a directory (holding a file of the user) stays.
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("directory") << QStringLiteral("directory");
}

void TestMainUnit::unloadableCodeTableWarnsOnceTimersOff()
{
    QFETCH(QString, kind);
    const auto folder = freshFolder();
    writeCodeTables(*folder);
    QFile::remove(folder->file(ShSzFile));
    if (kind == QLatin1String("missing")) {
        // A symbolic link into a folder that does not exist: reading through it fails, and writing
        // through it would need the missing folder.
        QVERIFY(QFile::link(folder->file(QStringLiteral("no-such-folder/codetable.dat")), folder->file(ShSzFile)));
    } else {
        // A directory under the table's name with a user file inside, checked at the end to be
        // untouched.
        QVERIFY(QDir(folder->path()).mkdir(ShSzFile));
        folder->writeFile(ShSzFile + QStringLiteral("/mine.txt"), "the user's");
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
    // With no SH/SZ table the index label keeps its zero text.
    QCOMPARE(window.ShIndexText->text(), QStringLiteral("0.00 0.00"));
    if (kind == QLatin1String("directory"))
        QCOMPARE(folder->readFile(ShSzFile + QStringLiteral("/mine.txt")), QByteArray("the user's"));
}

void TestMainUnit::damagedCodeTableIsFetched_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    // Eight rows: each of the two files with each of four damages.
    for (const QString &file : {ShSzFile, HkFile}) {
        for (const char *damage : {"cut", "random", "empty", "pipe"})
            QTest::addRow("%s %s", qPrintable(file), damage) << file << QString::fromLatin1(damage);
    }
}

// A fresh table file that would not load is fetched at login like a missing one, and the
// codes of the fetched table open.
void TestMainUnit::damagedCodeTableIsFetched()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    const bool hongKong = file == HkFile;
    const auto folder = freshFolder();
    QVERIFY(QDir().mkpath(folder->file(QStringLiteral("Data/kdata"))));
    writeCodeTables(*folder);
    // The service's own table of the damaged kind, the bytes the fetch must write back.
    const QByteArray demo = demoTable(hongKong ? QStringLiteral("hkstock") : QStringLiteral("stock"));
    damageTable(*folder, file, damage, demo);
    // QVERIFY inside damageTable returns only from damageTable; this stops the test function as
    // well.
    if (QTest::currentTestFailed())
        return;
    const int fetches = m_demo->callCount(QStringLiteral("getstocklist4type"));

    TMainForm window;
    LoginDriver driver(QStringLiteral("demo"), QStringLiteral("stock888"));
    MessageBoxAnswers answers;
    window.resize(1200, 800);
    window.show();
    QVERIFY(handlePostedEvents());

    QVERIFY(LoggedIn);
    QCOMPARE(answers.texts(), QStringList());
    QCOMPARE(m_demo->callCount(QStringLiteral("getstocklist4type")), fetches + 1);
    // A regular file again, also where the damage was a pipe.
    QVERIFY(QFileInfo(folder->file(file)).isFile());
    QCOMPARE(folder->readFile(file), demo);
    QVERIFY(window.UpdateIndexTimer->isActive());

    // The code typed and Enter: the stock opens and its days are asked for.
    const int dayCalls = m_demo->callCount(QStringLiteral("getkquotazip"));
    if (hongKong) {
        // Opens the Hong Kong chart, whose own code box takes the typed code.
        window.command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
        QLineEdit *box = DrawHKStockForm->CodeInput;
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("0005"));
        // Waits until the list panel shows and holds a match, so Enter has an entry to open.
        QTRY_VERIFY(window.StockListPnl->isVisible() && window.StockList->count() > 0);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(DrawHKStockForm->State().FCode, QStringLiteral("HKHK0005"));
    } else {
        // Only reached when codetable.dat was damaged, so the code table in use is the fetched
        // one.
        window.command(QStringLiteral("N32"))->trigger();
        QLineEdit *box = window.HqStockCode;
        box->setFocus();
        box->clear();
        // 600036 is not among the two written rows, so it can open only from the fetched table.
        QTest::keyClicks(box, QStringLiteral("600036"));
        QTRY_VERIFY(window.StockListPnl->isVisible() && window.StockList->count() > 0);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SH600036"));
    }
    // Opening the stock asks for its days, counted as getkquotazip calls.
    QTRY_VERIFY(m_demo->callCount(QStringLiteral("getkquotazip")) > dayCalls);
    QCOMPARE(answers.texts(), QStringList());
}

void TestMainUnit::damagedCodeTableBadFetchWarnsOnce_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("damage");
    const QStringList both{ShSzFile, HkFile};
    // Three damages for each single file, plus both files cut and both empty; no pipe in these
    // rows.
    for (const char *damage : {"cut", "random", "empty"}) {
        QTest::addRow("codetable.dat %s", damage) << QStringList{ShSzFile} << QString::fromLatin1(damage);
        QTest::addRow("codetablehk.dat %s", damage) << QStringList{HkFile} << QString::fromLatin1(damage);
    }
    QTest::newRow("both cut") << both << QStringLiteral("cut");
    QTest::newRow("both empty") << both << QStringLiteral("empty");
}

// The fetch of a damaged table answers a table that does not load either: the damaged file
// stays, and the user is told once, whichever tables failed.
void TestMainUnit::damagedCodeTableBadFetchWarnsOnce()
{
    QFETCH(QStringList, files);
    QFETCH(QString, damage);
    const auto folder = freshFolder();
    writeCodeTables(*folder);
    for (const QString &file : files) {
        // Each file is damaged from its own written content, so "cut" ends the test's short table
        // inside a row.
        damageTable(*folder, file, damage, folder->readFile(file));
        if (QTest::currentTestFailed())
            return;
    }
    // Only the first file's bytes are kept; they must be the same after the failed fetch.
    const QByteArray damaged = folder->readFile(files.first());
    const int fetches = m_demo->callCount(QStringLiteral("getstocklist4type"));
    // One override per damaged file, each answering a packed row of three fields, which does not
    // load either.
    QVERIFY(m_demo->setOverride(QStringLiteral("getstocklist4type"),
                                QString::fromLatin1(packed("SH|SH600000|600000\r")), int(files.size())));

    TMainForm window;
    LoginDriver driver(QStringLiteral("demo"), QStringLiteral("stock888"));
    MessageBoxAnswers answers;
    window.show();
    QVERIFY(handlePostedEvents());   // a second warning posted for later would be in by then

    QVERIFY(LoggedIn);
    // One fetch per damaged file, and below still one warning when both failed.
    QCOMPARE(m_demo->callCount(QStringLiteral("getstocklist4type")), fetches + files.size());
    QCOMPARE(answers.texts(), QStringList{CodeTableError});
    QCOMPARE(folder->readFile(files.first()), damaged);
    // The index and account timers need only the Shanghai and Shenzhen table.
    QCOMPARE(window.UpdateIndexTimer->isActive(), !files.contains(ShSzFile));
}

void TestMainUnit::badCodeTableReplyKeepsGoodTable_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("replaces");

    // A row at its longest: every field at its capacity, then CR LF.
    const QByteArray longest = "SH|SH600001|600001|SH600001|ABCDEFGHIJKLMNOPQRST\r\n";
    // The row length the code under test takes as the longest a table row can be.
    QCOMPARE(longest.size(), LongestCodeTableRow);

    // A valid one-row table, which must replace the good one.
    QTest::newRow("good table") << packed(codeTableRows({QStringLiteral("SZ|SZ000002|000002|000002|万科Ａ")})) << true;
    QTest::newRow("row with too few fields") << packed("SH|SH600000|600000\r") << false;
    QTest::newRow("longest rows up to the bound") << packedRepeat({}, longest, MaxCodeTableBytes) << true;
    // The same rows and one blank row more: one byte beyond the bound.
    QTest::newRow("one byte beyond the bound") << packedRepeat("\n", longest, MaxCodeTableBytes + 1) << false;
    // Ten-byte rows filling the byte bound hold more rows than the row bound allows, so these are
    // refused by the row count.
    QTest::newRow("tiny rows beyond the row bound") << packedRepeat({}, "1|2|3|4|5\r", MaxCodeTableBytes) << false;
    // A single field with no separator or row end, as long as the byte bound: not a table.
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
    // Unpacks to 250 MB, far beyond MaxCodeTableBytes; refused like the table one byte beyond it.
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
        // setFileTime works on an open file; the file closes at the block's end, and nothing
        // writes to it after the time is set.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // Only the next fetch gets this reply.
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
        // The written file holds the unpacked reply, and CodeTable one entry per line of it.
        const QByteArray table = ZipString(reply, false);
        QCOMPARE(folder->readFile(QStringLiteral("codetable.dat")), table);
        QCOMPARE(CodeTable.size(), SplitLines(Gbk::decode(table)).size());
    } else {
        // The good table, byte for byte and as old as it was, so the next login asks again.
        QCOMPARE(folder->readFile(QStringLiteral("codetable.dat")), good);
        // The modification time is checked too, since writing the same bytes again would move it.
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
    // Catches the updater's start so the test can count it.
    const ShellRecorder shell;
    QVERIFY(m_demo->setVersion(QStringLiteral("2.0")));
    const int logoutsBefore = m_demo->callCount(QStringLiteral("logout"));
    TMainForm window;
    MessageBoxAnswers answers;
    window.show();
    // Set back once show returns, so later tests meet the version the program folder holds.
    QVERIFY(m_demo->setVersion(QStringLiteral("1.0")));

    QTRY_COMPARE(shell.started().size(), 1);
    // The updater is started with no arguments.
    QCOMPARE(shell.started().first().arguments, QStringList{});
    QVERIFY(!LoggedIn);
    QVERIFY(!window.isVisible());
    // No exit question, since nobody logged in, and so no logout.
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

    // before and beforeTime match what accountRefresh stores first, so a row expecting them means
    // the refresh left the account as it was.
    const QString before = QStringLiteral("旧等级");
    const QDateTime beforeTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime in90Days(QDate::currentDate().addDays(90), QTime(8, 0));
    // The demo account with its seven reply lines: every field is replaced.
    QTest::newRow("seven lines") << QStringLiteral("demo") << QStringLiteral("VIP会员")
                                 << QDateTime(QDate::currentDate().addDays(365), QTime(0, 0)) << 365 << 1280.5;
    // A day count that is not a number becomes 0, while grade, expiry and balance still update.
    QTest::newRow("days not a number") << QStringLiteral("nodays") << QStringLiteral("钻石会员") << in90Days << 0
                                       << 88.5;
    // A balance out of range becomes 0.0.
    QTest::newRow("balance beyond range") << QStringLiteral("hugecoins") << QStringLiteral("钻石会员") << in90Days
                                          << 90 << 0.0;
    // Six or eight lines, or a FAIL reply, leave every field as stored.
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
    // The made-up accounts use their own name as password, the demo account its real one.
    UserInfo.Password = account == QLatin1String("demo") ? QStringLiteral("stock888") : account;
    UserInfo.Grade = QStringLiteral("旧等级");
    UserInfo.EndTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    UserInfo.EndDays = 7;
    UserInfo.Money = 9.5;
    if (account == QLatin1String("wrong"))
        UserInfo.UserName = QStringLiteral("demo");   // with the password "wrong": a FAIL reply

    const int before = m_demo->callCount(QStringLiteral("userinfo"));
    // Called directly rather than by the timer, so the one refresh and its request happen now.
    window.UserinfotimerTimer();
    QCOMPARE(m_demo->callCount(QStringLiteral("userinfo")), before + 1);

    QCOMPARE(UserInfo.Grade, grade);
    QCOMPARE(UserInfo.EndTime, endTime);
    QCOMPARE(UserInfo.EndDays, endDays);
    QCOMPARE(UserInfo.Money, money);
    // Cleared before the window goes out of scope, so it is destroyed with no account set.
    UserInfo = TUserInfo();
}

QTEST_MAIN(TestMainUnit)
#include "tst_MainUnit.moc"
