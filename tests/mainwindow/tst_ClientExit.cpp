// The end of the client program: chosen while a quote request hangs, the exit ends the process
// at once, and nothing further is asked of the service after the logout. The client runs as a
// child process (its own start, under a script) against the demo service, which is told to
// leave the day requests unanswered.

#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QTest>

class TestClientExit : public QObject
{
    Q_OBJECT

private slots:
    void exitWhileADayRequestHangs();
};

void TestClientExit::exitWhileADayRequestHangs()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Data/kdata"))));

    ClientProcess client(folder.path());
    QVERIFY(client.waitForLine(QStringLiteral("ready"), 60000));
    QVERIFY(client.run(QStringLiteral("diagnosis"), 30000));

    // Another stock: its day request gets no answer, so the open waits.
    const QString dayRequest = QStringLiteral("getkquotazip");
    QVERIFY(demo.setUnanswered({dayRequest}));
    const int dayRequests = demo.callCount(dayRequest);
    client.send(QStringLiteral("open SZ000001"));
    QTRY_VERIFY_WITH_TIMEOUT(demo.callCount(dayRequest) > dayRequests, 20000);
    QVERIFY(client.isRunning());

    const int logouts = demo.callCount(QStringLiteral("logout"));
    const int ratings = demo.callCount(QStringLiteral("calrep"));
    client.send(QStringLiteral("exit"));
    // A bound on the wait for the end, not a pause.
    QVERIFY2(client.waitForExit(2000), "the process still runs 2 s after the exit");
    QCOMPARE(client.exitCode(), 0);
    // The logout went out, and the aborted open asked for nothing more after it.
    QCOMPARE(demo.callCount(QStringLiteral("logout")), logouts + 1);
    QCOMPARE(demo.callCount(QStringLiteral("calrep")), ratings);
}

QTEST_MAIN(TestClientExit)
#include "tst_ClientExit.moc"
