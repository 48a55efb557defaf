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
    void replyBuffer_data();
    void replyBuffer();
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
    // The result the body opens outgrows the reply buffer before the answer outgrows its own bound.
    QVERIFY2(server.answerBytesSent() <= TSoapThread::MaxAnswerBytes + slack,
             qPrintable(QString::number(server.answerBytesSent())));
    QVERIFY(server.answerBytesSent() > TSoapResultReader::MaxResultLength);
}

void TestHostileAnswers::replyBuffer_data()
{
    QTest::addColumn<QByteArray>("unit");      // as written into the answer
    QTest::addColumn<QString>("character");    // what it reads as
    QTest::addColumn<int>("bytesEach");        // in code page 936
    QTest::addColumn<int>("extra");            // characters beyond what fills the buffer
    QTest::addColumn<bool>("arrives");
    // Read in many pieces, a reply that fills the buffer comes out whole; one more byte fails.
    QTest::newRow("letters, full") << QByteArray("A") << "A" << 1 << 0 << true;
    QTest::newRow("letters, one over") << QByteArray("A") << "A" << 1 << 1 << false;
    // Chinese characters take two bytes in the buffer and three on the wire.
    QTest::newRow("chinese, full") << QByteArray("中") << "中" << 2 << 0 << true;
    QTest::newRow("chinese, one over") << QByteArray("中") << "中" << 2 << 1 << false;
    // The most an escape makes of one byte: every legal reply fits the answer's own bound.
    QTest::newRow("escaped quotes, full") << QByteArray("&quot;") << "\"" << 1 << 0 << true;
    QTest::newRow("escaped quotes, one over") << QByteArray("&quot;") << "\"" << 1 << 1 << false;
}

void TestHostileAnswers::replyBuffer()
{
    QFETCH(QByteArray, unit);
    QFETCH(QString, character);
    QFETCH(int, bytesEach);
    QFETCH(int, extra);
    QFETCH(bool, arrives);
    const qsizetype count = ReplyBufferBytes / bytesEach + extra;
    HostileServer server(HostileServer::Answer::Result);
    server.setResult(unit.repeated(count));
    const QString reply = callThrough(server);
    QCOMPARE(server.requestsAnswered(), 1);
    if (arrives) {
        QCOMPARE(reply.size(), count);
        QCOMPARE(reply.count(character), count);
    } else {
        QCOMPARE(reply, QString());
    }
}

void TestHostileAnswers::garbageIsEmptyReply()
{
    HostileServer server(HostileServer::Answer::Garbage);
    QCOMPARE(callThrough(server), QString());
    QCOMPARE(server.requestsAnswered(), 1);
}

QTEST_MAIN(TestHostileAnswers)
#include "tst_HostileAnswers.moc"
