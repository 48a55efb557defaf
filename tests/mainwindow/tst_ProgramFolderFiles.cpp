// The files the client reads from its program folder, each replaced by a named pipe (which a
// plain open waits on for good): the client, run as a child process against the demo service,
// still starts, logs in and opens the diagnosis page, and leaves the pipe as it was.

#include "platform/Gbk.h"
#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/NamedPipe.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestProgramFolderFiles : public QObject
{
    Q_OBJECT

private slots:
    void namedPipeInPlaceOfAFile_data();
    void namedPipeInPlaceOfAFile();
};

void TestProgramFolderFiles::namedPipeInPlaceOfAFile_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"settings.ini", "marvosk.ini", "ver.dll", "writer.ini", "trade.ini", "log.log"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestProgramFolderFiles::namedPipeInPlaceOfAFile()
{
    QFETCH(QString, name);
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    QVERIFY(folder.installFile(QStringLiteral("writer.ini")));
    QVERIFY(folder.installFile(QStringLiteral("trade.ini")));
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data/kdata"))));
    QFile::remove(folder.file(name));
    const NamedPipe pipe(folder.file(name));
    QVERIFY(pipe.isPipe());

    ClientProcess client(folder.path());
    if (name == QLatin1String("settings.ini")) {
        // Without its settings the client asks the service at the default address, which is
        // not the demo's: the login is tried, and the log tells that it went that far.
        QTRY_VERIFY_WITH_TIMEOUT(Gbk::decode(folder.readFile(QStringLiteral("log.log"))).contains(QStringLiteral(":开始登录")),
                                 15000);
        QVERIFY(client.isRunning());
    } else {
        QVERIFY2(client.waitForLine(QStringLiteral("ready"), 20000), "no main window after the login");
        QVERIFY(client.run(QStringLiteral("diagnosis"), 30000));
    }
    QVERIFY(pipe.isPipe());
}

QTEST_MAIN(TestProgramFolderFiles)
#include "tst_ProgramFolderFiles.moc"
