#include "service/ShareUnit.h"
#include "service/SoapThread.h"
#include "service/SoapThreadList.h"
#include "support/HostileServer.h"
#include "support/TempProgramFolder.h"

#include <QTest>

// The real request thread against a server that answers badly on purpose.
class TestHostileAnswers : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void nesting_data();
    void nesting();
    void trickleEndsAtTheDeadline_data();
    void trickleEndsAtTheDeadline();
    void endlessBodyStopsAtTheCap();
    void bigResultArrivesWhole();
    void garbageIsEmptyReply();

private:
    static QString callThrough(const HostileServer &server)
    {
        const TempProgramFolder folder(server.baseUrl());
        return CallSoap(QStringLiteral("logout"), {QStringLiteral("demo"), QStringLiteral("stock888")});
    }
};

void TestHostileAnswers::cleanup()
{
    TSoapThread::setDeadlinesForTests(0, 0);
    QCOMPARE(SoapThreadList.count(), 0);
}

void TestHostileAnswers::nesting_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<QString>("reply");
    // The result element lies four levels deep: envelope, body, response, result.
    QTest::newRow("within the limit") << 200 << "x";
    QTest::newRow("just beyond") << 300 << "";
    QTest::newRow("60000 levels") << 60000 << "";
}

void TestHostileAnswers::nesting()
{
    QFETCH(int, levels);
    QFETCH(QString, reply);
    HostileServer server(HostileServer::Answer::DeepNesting);
    QVERIFY(server.isListening());
    server.setNestingDepth(levels);
    QCOMPARE(callThrough(server), reply);
    QCOMPARE(server.requestsAnswered(), 1);

    // The request thread is still fit for work.
    HostileServer valid(HostileServer::Answer::Valid);
    QCOMPARE(callThrough(valid), QStringLiteral("OK"));
}

void TestHostileAnswers::trickleEndsAtTheDeadline_data()
{
    QTest::addColumn<bool>("descriptionToo");
    QTest::newRow("answer") << false;
    QTest::newRow("description") << true;
}

void TestHostileAnswers::trickleEndsAtTheDeadline()
{
    QFETCH(bool, descriptionToo);
    // A byte every 50 ms: the connection is never idle, and neither is the main thread, so
    // only a deadline for the whole exchange ends the request (whole, the answer would take
    // about 15 s, the description about 35 s).
    TSoapThread::setDeadlinesForTests(1500, 1500);
    HostileServer server(descriptionToo ? HostileServer::Answer::Valid : HostileServer::Answer::Trickle);
    QVERIFY(server.isListening());
    server.setTrickleDescription(descriptionToo);
    server.setTrickleIntervalMs(50);
    QCOMPARE(callThrough(server), QString());
    // The client hung up, not the server at the end of its trickle or of its life.
    QTRY_VERIFY(server.clientLeftEarly());
    QCOMPARE(server.requestsAnswered(), descriptionToo ? 0 : 1);
}

void TestHostileAnswers::endlessBodyStopsAtTheCap()
{
    HostileServer server(HostileServer::Answer::EndlessBody);
    QVERIFY(server.isListening());
    QCOMPARE(callThrough(server), QString());
    QTRY_VERIFY(server.clientLeftEarly());
    // The client hangs up soon after the cap, long before the server's own limit of 1 GiB. What
    // the server counts as sent includes what its socket and the system still buffer when the
    // client leaves, which grows with the machine's load; the client's own peak memory is
    // measured by bench_hostile_memory.
    constexpr qint64 slack = 128 * 1024 * 1024;
    QVERIFY2(server.answerBytesSent() <= TSoapThread::MaxReplyBytes + slack,
             qPrintable(QString::number(server.answerBytesSent())));
    QVERIFY(server.answerBytesSent() > TSoapThread::MaxReplyBytes);
}

void TestHostileAnswers::bigResultArrivesWhole()
{
    // Read in many pieces, the result comes out whole.
    HostileServer server(HostileServer::Answer::BigResult);
    server.setResultBytes(10'000'000);
    const QString reply = callThrough(server);
    QCOMPARE(reply.size(), 10'000'000);
    QCOMPARE(reply.count(u'A'), 10'000'000);
}

void TestHostileAnswers::garbageIsEmptyReply()
{
    HostileServer server(HostileServer::Answer::Garbage);
    QCOMPARE(callThrough(server), QString());
    QCOMPARE(server.requestsAnswered(), 1);
}

QTEST_MAIN(TestHostileAnswers)
#include "tst_HostileAnswers.moc"
