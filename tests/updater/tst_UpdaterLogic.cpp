/*
 * Checks the updater's pure logic with data-driven rows: the progress text built from received and
 * announced byte counts, the check on a download's first bytes that decides whether it is a
 * program for this machine, and how the service host and download address are read from
 * settings.ini in the program folder. Each `_data` method feeds rows to the test of the same name,
 * which compares one call's result with the row's expectation.
 */
#include "support/NamedPipe.h"
#include "support/TempProgramFolder.h"
#include "updater/ExecutableCheck.h"
#include "updater/ProgressText.h"
#include "updater/UpdaterSettings.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestUpdaterLogic : public QObject
{
    Q_OBJECT
private slots:
    void progress_data();
    void progress();
    void executableCheck_data();
    void executableCheck();
    void serviceHost_data();
    void serviceHost();
};

// Worked rows: 1 of 16 is 6.25%, shown as 6.3; 3 GiB of 4 GiB must give 75.0, so the ratio may not
// pass through an int; an announced length of 0 switches to a plain byte count.
void TestUpdaterLogic::progress_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half") << qint64(1000) << qint64(2000) << QStringLiteral("已完成: 50.0%");
    QTest::newRow("one decimal") << qint64(453) << qint64(1000) << QStringLiteral("已完成: 45.3%");
    QTest::newRow("half a tenth rounds up") << qint64(1) << qint64(16) << QStringLiteral("已完成: 6.3%");
    QTest::newRow("nothing yet") << qint64(0) << qint64(2000) << QStringLiteral("已完成: 0.0%");
    QTest::newRow("all") << qint64(2000) << qint64(2000) << QStringLiteral("已完成: 100.0%");
    QTest::newRow("beyond int range") << qint64(3) * 1024 * 1024 * 1024 << qint64(4) * 1024 * 1024 * 1024
                                      << QStringLiteral("已完成: 75.0%");
    QTest::newRow("no length announced") << qint64(12345) << qint64(0) << QStringLiteral("已完成: 12345 字节");
}

void TestUpdaterLogic::progress()
{
    QFETCH(qint64, received);
    QFETCH(qint64, announced);
    QFETCH(QString, expected);
    QCOMPARE(progressText(received, announced), expected);
}

namespace {

QByteArray standInHead()
{
    QFile file(QStringLiteral(STAND_IN_CLIENT));
    return file.open(QIODevice::ReadOnly) ? file.read(ExecutableCheck::HeadSize) : QByteArray();
}

// Takes the bytes by value, so each row gets its own altered copy; the offset must lie inside the
// array.
QByteArray patched(QByteArray bytes, int offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

} // namespace

void TestUpdaterLogic::executableCheck_data()
{
    const QByteArray program = standInHead();
    QVERIFY(program.startsWith("\x7f" "ELF"));
    // Offsets in the ELF header: 4 word size, 16 file type, 18 processor (both little-endian here).
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("program of this machine") << program << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("html error page") << QByteArray("<html><body>404 Not Found</body></html>") << false;
    QTest::newRow("shell script") << QByteArray("#!/bin/sh\necho hello\n") << false;
    // The magic is intact but the rest of the header is gone, so a check of the magic alone would
    // wrongly accept it.
    QTest::newRow("cut after the magic") << program.left(8) << false;
    QTest::newRow("object file, not a program") << patched(program, 16, 1) << false;
    // Swaps 1 and 2, so the word-size byte always differs from the real one.
    QTest::newRow("other word size") << patched(program, 4, program.at(4) == 2 ? 1 : 2) << false;
    // XOR with 0x40 always changes the processor byte while leaving the rest of the header valid.
    QTest::newRow("other processor") << patched(program, 18, char(program.at(18) ^ 0x40)) << false;
}

void TestUpdaterLogic::executableCheck()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, accepted);
    QCOMPARE(ExecutableCheck::isPlatformExecutable(head), accepted);
}

void TestUpdaterLogic::serviceHost_data()
{
    QTest::addColumn<QByteArray>("settings");  // empty: no settings.ini
    QTest::addColumn<QString>("expected");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("http://127.0.0.1:8080");
    QTest::newRow("set") << QByteArray("[settings]\r\nservicehost=http://10.1.2.3:9000\r\n")
                         << QStringLiteral("http://10.1.2.3:9000");
    QTest::newRow("letter case, blanks, quotes, trailing slash")
        << QByteArray("[Settings]\nServiceHost = \"https://example.org/\" \n") << QStringLiteral("https://example.org");
    QTest::newRow("key of another section") << QByteArray("[other]\nservicehost=http://x\n[settings]\nfoo=1\n")
                                            << QStringLiteral("http://127.0.0.1:8080");
    QTest::newRow("commented out") << QByteArray("[settings]\n;servicehost=http://x\n")
                                   << QStringLiteral("http://127.0.0.1:8080");
    // Anything in the file's place that is no file reads as no file, and is not waited on.
    QTest::newRow("a directory") << QByteArray("directory") << QStringLiteral("http://127.0.0.1:8080");
    // No writer ever opens this pipe, so a reader that waits on it would never return.
    QTest::newRow("a named pipe") << QByteArray("pipe") << QStringLiteral("http://127.0.0.1:8080");
}

void TestUpdaterLogic::serviceHost()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    const QString file = folder.file(QStringLiteral("settings.ini"));
    QList<NamedPipe> pipes;
    // The sentinel values "pipe" and "directory" stand for things put in the file's place; the
    // path is cleared first so they can be created there.
    if (settings == "pipe") {
        QFile::remove(file);
        pipes.append(NamedPipe(file));
    } else if (settings == "directory") {
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));
    } else if (!settings.isEmpty()) {
        folder.writeFile(QStringLiteral("settings.ini"), settings);
    }
    // Both lookups run under a 3000 ms bound together with the pipes, so a row that waits on a
    // pipe fails rather than hanging the suite.
    QVERIFY(returnsWithoutBlocking(
        [&] {
            QCOMPARE(UpdaterSettings::serviceHost(folder.path()), expected);
            // The download address is the host with a fixed path appended, which is why the
            // trailing slash must be stripped: otherwise the path would start with a double slash.
            QCOMPARE(UpdaterSettings::downloadUrl(folder.path()),
                     QUrl(expected + QStringLiteral("/update/download.php?type=pro")));
        },
        pipes, 3000));
    // The lookup must leave the pipe in place and not replace it with a file.
    for (const NamedPipe &pipe : pipes)
        QVERIFY(pipe.isPipe());
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestUpdaterLogic)
#include "tst_UpdaterLogic.moc"
