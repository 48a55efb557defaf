/*
 * Tests a group of platform helpers: date text in a settable short format, floating-point text at
 * the edges of the double range, starting programs with their arguments passed as given, launching
 * viewers whose failure is reported through a callback, and opening addresses and files through a
 * replaceable opener. A launch is judged after its LauncherWatch, a child of the application
 * object, has gone, which happens once the launcher has ended. A clock hook on LauncherWatch lets
 * one test move time on without waiting. Shell scripts written into a TempProgramFolder are what
 * gets launched, and they write down the arguments they receive.
 */
#include "platform/Error.h"
#include "platform/LauncherWatch.h"
#include "platform/NumberText.h"
#include "platform/Shell.h"
#include "platform/ShortDate.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <limits>

#include <csignal>

// Collects every URL the test's opener hands it, in call order, for the checks that follow.
class UrlReceiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void receive(const QUrl &url) { urls.append(url); }
};

class TestPlatformServices : public QObject
{
    Q_OBJECT
private slots:
    void shortDateParsing_data();
    void shortDateParsing();
    void shortDateFollowsTheSetFormat();
    void floatAtTheEndsOfTheRange_data();
    void floatAtTheEndsOfTheRange();
    void startPassesArgumentsUnchanged();
    void startOfMissingProgramFails();
    void launchTellsAFailingLauncher_data();
    void launchTellsAFailingLauncher();
    void failureIsToldOnlyWithinTheWatchWindow_data();
    void failureIsToldOnlyWithinTheWatchWindow();
    void launcherOutlivesTheQuit();
    void openPassesAddressesAndFiles();
    void openTellsAFailingOpener_data();
    void openTellsAFailingOpener();
};

void TestPlatformServices::shortDateParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");   // invalid: the text must be refused
    const QDate day(2024, 1, 5);
    QTest::newRow("date") << "2024-01-05" << QDateTime(day, QTime(0, 0));
    QTest::newRow("one-digit month and day") << "2024-1-5" << QDateTime(day, QTime(0, 0));
    QTest::newRow("date and minutes") << "2024-01-05 09:30" << QDateTime(day, QTime(9, 30));
    QTest::newRow("date and seconds") << "2024-01-05 23:59:58" << QDateTime(day, QTime(23, 59, 58));
    QTest::newRow("one-digit hour") << "2024-01-05 9:30" << QDateTime(day, QTime(9, 30));
    QTest::newRow("surrounding blanks") << "  2024-01-05 10:00  " << QDateTime(day, QTime(10, 0));
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("other order") << "05/01/2024" << QDateTime();
    QTest::newRow("no such day") << "2024-02-30" << QDateTime();
    QTest::newRow("month 13") << "2024-13-01" << QDateTime();
    QTest::newRow("bad time") << "2024-01-05 25:00" << QDateTime();
    QTest::newRow("time only") << "10:30" << QDateTime();
    QTest::newRow("trailing text") << "2024-01-05 10:00 x" << QDateTime();
    QTest::newRow("words") << "最新报告" << QDateTime();
}

void TestPlatformServices::shortDateParsing()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // Set for each row, so the rows do not depend on the format another test leaves behind.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    if (!expected.isValid()) {
        // Both parsers must refuse the same texts: empty text, another field order, impossible
        // dates and times, a time alone, trailing text and words all throw Error.
        QVERIFY_THROWS_EXCEPTION(Error, ShortDate::strToDateTime(text));
        QVERIFY_THROWS_EXCEPTION(Error, ShortDate::strToDate(text));
        return;
    }
    QCOMPARE(ShortDate::strToDateTime(text), expected);
    QCOMPARE(ShortDate::strToDate(text), expected.date());
}

void TestPlatformServices::shortDateFollowsTheSetFormat()
{
    // The format left by the last row of shortDateParsing.
    QCOMPARE(ShortDate::format(), QStringLiteral("yyyy-MM-dd"));
    const QDateTime moment(QDate(2024, 3, 9), QTime(14, 5, 7));
    QCOMPARE(ShortDate::dateToStr(moment.date()), QStringLiteral("2024-03-09"));

    ShortDate::setFormat(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(ShortDate::dateToStr(moment.date()), QStringLiteral("09/03/2024"));
    QCOMPARE(ShortDate::strToDate(QStringLiteral("09/03/2024")), moment.date());
    // Once the format is changed, text in the old format is refused rather than read some other
    // way.
    QVERIFY_THROWS_EXCEPTION(Error, ShortDate::strToDate(QStringLiteral("2024-03-09")));
    // Restored so that later parsing sees the format the other tests expect.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
}

void TestPlatformServices::floatAtTheEndsOfTheRange_data()
{
    const double largest = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("largest double") << QStringLiteral("1.7976931348623157e308") << true << largest;
    // Above the largest double by less than half a step: it rounds down to it.
    QTest::newRow("rounds to the largest") << QStringLiteral("1.7976931348623158e308") << true << largest;
    // Text beyond double's range but still accepted by toFloat reads as an infinity of its own
    // sign; 1e5000 is past that and gives no value, while -1e-5000 underflows to zero and stays
    // valid.
    QTest::newRow("beyond double") << QStringLiteral("1e999") << true << infinity;
    QTest::newRow("beyond double, negative") << QStringLiteral("-1.8e308") << true << -infinity;
    QTest::newRow("beyond extended") << QStringLiteral("1e5000") << false << 0.0;
    QTest::newRow("below the smallest") << QStringLiteral("-1e-5000") << true << 0.0;
}

void TestPlatformServices::floatAtTheEndsOfTheRange()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> read = NumberText::toFloat(text);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

void TestPlatformServices::startPassesArgumentsUnchanged()
{
    TempProgramFolder folder;
    // Quotes, a variable, command substitution and shell operators: any shell reading the argument
    // would change it, so it must reach the program untouched.
    const QString tricky = QStringLiteral("a \"quoted\" 'arg' with $HOME; `id` && |");
    folder.writeRecorder(QStringLiteral("update"));
    QVERIFY(Shell::start(folder.file(QStringLiteral("update")), {tricky}));
    QCOMPARE(folder.recorded(QStringLiteral("update")), QStringList{tricky});

    // Argument boundaries survive too: one line an argument.
    folder.writeFile(QStringLiteral("args"), "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done "
                                             "> \"$0.out\"\nmv \"$0.out\" \"$0.ran\"\n");
    // sh has to read the script as well as run it, hence read and execute permission for the
    // owner.
    QFile::setPermissions(folder.file(QStringLiteral("args")), QFile::ReadOwner | QFile::ExeOwner);
    // An argument with a space, an empty one and the tricky one must each arrive as a single
    // argument, the empty one kept as "<>". The script writes to .out and renames it to .ran, so
    // the .ran file only ever appears complete.
    QVERIFY(Shell::start(folder.file(QStringLiteral("args")), {QStringLiteral("two words"), QString(), tricky}));
    QCOMPARE(folder.recorded(QStringLiteral("args")),
             (QStringList{QStringLiteral("<two words>"), QStringLiteral("<>"), u'<' + tricky + u'>'}));
}

void TestPlatformServices::startOfMissingProgramFails()
{
    TempProgramFolder folder;
    // A path with no file behind it and an empty path both give false.
    QVERIFY(!Shell::start(folder.file(QStringLiteral("no-such-program"))));
    QVERIFY(!Shell::start(QString()));
}

namespace {

// Writes an executable script into the folder.
void writeScript(const TempProgramFolder &folder, const QString &name, const QByteArray &body)
{
    // The shebang lets the file be run directly, with sh reading the body.
    folder.writeFile(name, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::ExeOwner);
}

// The launchers being watched; each goes once its launcher has ended.
qsizetype watchedLaunchers()
{
    // Counts the LauncherWatch children of the application object; zero means every launch under
    // test has been judged.
    return QCoreApplication::instance()->findChildren<LauncherWatch *>().size();
}

} // namespace

void TestPlatformServices::launchTellsAFailingLauncher_data()
{
    QTest::addColumn<QByteArray>("script");   // empty: no program at all
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("failed");

    // The launcher hands the file on and ends well.
    QTest::newRow("ends well") << QByteArray("echo \"$1\" > \"$0.ran\"") << true << false;
    // A desktop without its opener: the launcher's shell finds no program.
    QTest::newRow("opener not installed") << QByteArray("exec no-such-opener-program \"$1\"") << true << true;
    QTest::newRow("fails") << QByteArray("exit 3") << true << true;
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << true << true;
    // With no file at the launcher's path, launch returns false and still calls the failure
    // callback once.
    QTest::newRow("no program") << QByteArray() << false << true;
}

void TestPlatformServices::launchTellsAFailingLauncher()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, started);
    QFETCH(bool, failed);
    TempProgramFolder folder;
    // The launcher sits in a subfolder and gets the document's path as its only argument.
    const QString launcher = folder.file(QStringLiteral("Reader/wordview"));
    if (!script.isEmpty())
        writeScript(folder, QStringLiteral("Reader/wordview"), script);

    int failures = 0;
    QCOMPARE(Shell::launch(launcher, {folder.file(QStringLiteral("download/a.doc"))}, folder.path(),
                           [&failures] { ++failures; }),
             started);
    // Judged once the launcher has ended.
    QTRY_COMPARE(watchedLaunchers(), 0);
    // One callback for each failing case, whether it exits nonzero, finds no opener or crashes,
    // and none when it ends with status 0.
    QCOMPARE(failures, failed ? 1 : 0);
    if (!failed)
        QCOMPARE(folder.recorded(QStringLiteral("Reader/wordview")), QStringList{folder.file("download/a.doc")});
}

void TestPlatformServices::failureIsToldOnlyWithinTheWatchWindow_data()
{
    QTest::addColumn<qint64>("age");   // of the launcher when it fails, in milliseconds
    QTest::addColumn<bool>("told");
    QTest::newRow("fails after 1 s") << qint64(1000) << true;
    QTest::newRow("fails after 6 s") << qint64(6000) << false;
}

// The launcher waits until the test lets it end; meanwhile the watch's clock is moved on by the
// launcher's age, so no test waits for seconds to pass.
void TestPlatformServices::failureIsToldOnlyWithinTheWatchWindow()
{
    QFETCH(qint64, age);
    QFETCH(bool, told);
    qint64 now = 1000000;
    // The watch reads the time through this hook, so moving now moves the launcher's age.
    LauncherWatch::setSteadyClock([&now] { return now; });
    // Puts the real clock back even when a check below returns early.
    const auto realClock = qScopeGuard([] { LauncherWatch::setSteadyClock({}); });
    TempProgramFolder folder;
    // The script polls every 10 ms for a .go file and then exits with status 3, so the test
    // decides when the failure happens.
    writeScript(folder, QStringLiteral("launcher"), "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\nexit 3");

    int failures = 0;
    QVERIFY(Shell::launch(folder.file(QStringLiteral("launcher")), {}, {}, [&failures] { ++failures; }));
    // Aged before it fails: at 1000 ms the failure is reported, at 6000 ms it is not, so the
    // window ends somewhere between the two.
    now += age;
    folder.writeFile(QStringLiteral("launcher.go"), "");
    QTRY_COMPARE(watchedLaunchers(), 0);
    QCOMPARE(failures, told ? 1 : 0);
}

void TestPlatformServices::launcherOutlivesTheQuit()
{
    // A launcher that is the viewer itself runs on: the client's quit does not end it.
    TempProgramFolder folder;
    // exec keeps the process id written to .ran, so the recorded pid is the sleeping viewer's.
    writeScript(folder, QStringLiteral("viewer"), "echo $$ > \"$0.ran\"\nexec sleep 600");
    int failures = 0;
    QVERIFY(Shell::launch(folder.file(QStringLiteral("viewer")), {}, {}, [&failures] { ++failures; }));
    const QStringList pid = folder.recorded(QStringLiteral("viewer"));
    QCOMPARE(pid.size(), 1);
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid.first());
    QVERIFY(QFile::exists(stat));

    // What the application's end does to the watches it still owns.
    qDeleteAll(QCoreApplication::instance()->findChildren<LauncherWatch *>());
    QFile running(stat);
    QVERIFY(running.open(QIODevice::ReadOnly));
    const QByteArray fields = running.readAll();
    // The state letter follows the last ')' and a space; the last one is used because the command
    // name inside the parentheses may itself contain ')'. Z or X would mean the viewer had been
    // ended.
    const QByteArray state = fields.mid(fields.lastIndexOf(')') + 2, 1);
    QVERIFY2(state != "Z" && state != "X", fields.constData());
    // Deleting the watch must not count as the launcher failing.
    QCOMPARE(failures, 0);
    ::kill(pid.first().toInt(), SIGKILL);
}

void TestPlatformServices::openPassesAddressesAndFiles()
{
    TempProgramFolder folder;
    folder.writeFile(QStringLiteral("download/报告 1.pdf"), "%PDF");
    UrlReceiver receiver;
    // Replaces the desktop opener for this test, so no program is started and the URLs can be
    // inspected.
    Shell::setOpener([&receiver](const QUrl &url) {
        receiver.receive(url);
        return true;
    });

    QVERIFY(Shell::open(QStringLiteral("http://127.0.0.1:1/member/edit_info.php?a=1&b=x y")));
    QVERIFY(Shell::open(folder.file(QStringLiteral("download/报告 1.pdf"))));
    Shell::setOpener({});

    QCOMPARE(receiver.urls.size(), 2);
    QCOMPARE(receiver.urls.at(0).host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(receiver.urls.at(0).path(), QStringLiteral("/member/edit_info.php"));
    // The space in the query survives: fully decoded it reads as written.
    QCOMPARE(receiver.urls.at(0).query(QUrl::FullyDecoded), QStringLiteral("a=1&b=x y"));
    // A local path with a space and CJK characters reaches the opener as a file URL of that same
    // path.
    QCOMPARE(receiver.urls.at(1).toLocalFile(), folder.file(QStringLiteral("download/报告 1.pdf")));
    // Empty text is refused.
    QVERIFY(!Shell::open(QString()));
}

void TestPlatformServices::openTellsAFailingOpener_data()
{
    QTest::addColumn<QByteArray>("script");   // the desktop's opener; empty: none installed
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("failed");
    QTest::newRow("opens") << QByteArray("echo \"$1\" > \"$0.ran\"") << true << false;
    // xdg-open's answer when no program takes the address.
    QTest::newRow("no program for it") << QByteArray("exit 3") << true << true;
    QTest::newRow("no opener") << QByteArray() << false << true;
}

// The desktop's own opener is a launcher, watched as the viewers' are: its failure is told.
void TestPlatformServices::openTellsAFailingOpener()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, started);
    QFETCH(bool, failed);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    QSKIP("the opener found on the path is xdg-open's");
#endif
    TempProgramFolder folder;
    // Makes the bin folder exist even in the row without xdg-open, so PATH names a real but empty
    // folder.
    folder.writeFile(QStringLiteral("bin/.keep"), {});
    if (!script.isEmpty())
        writeScript(folder, QStringLiteral("bin/xdg-open"), script);
    const QByteArray path = qgetenv("PATH");
    // PATH holds only that folder, so the opener found is the test's script or nothing at all.
    qputenv("PATH", QFile::encodeName(folder.file(QStringLiteral("bin"))));
    int failures = 0;
    const QString address = QStringLiteral("http://127.0.0.1:1/help/manual.html");
    const bool opened = Shell::open(address, [&failures] { ++failures; });
    // Put back right after the call, before any check can return early and leave it changed.
    qputenv("PATH", path);
    QCOMPARE(opened, started);
    // The opener is watched like any launcher, so its failure is judged only after its watch has
    // gone.
    QTRY_COMPARE(watchedLaunchers(), 0);
    QCOMPARE(failures, failed ? 1 : 0);
    if (!failed)
        QCOMPARE(folder.recorded(QStringLiteral("bin/xdg-open")), QStringList{address});
}

QTEST_GUILESS_MAIN(TestPlatformServices)
#include "tst_PlatformServices.moc"
