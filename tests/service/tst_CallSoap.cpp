/*
 * Tests CallSoap end to end against one DemoService started in initTestCase, with a
 * TempProgramFolder pointing the program at that service. It also tests the pieces on their own:
 * SoapEnvelope's request and result, TSoapResultReader fed whole, a byte at a time or after a
 * reset, and TServiceDescription::parse. TinyProxy, SystemProxySetting and RawService supply a
 * counting proxy, a system proxy setting and fixed raw answers. Tests share the global SysInfo,
 * SoapThreadList, the quiet limit and the demo's delay, version and fault, so cleanup resets all
 * of them after each test and checks that no request thread is left.
 */
#include "platform/Error.h"
#include "service/ReplyText.h"
#include "service/ServiceDescription.h"
#include "service/ShareUnit.h"
#include "service/SoapEnvelope.h"
#include "service/SoapResultReader.h"
#include "service/SoapThreadList.h"
#include "support/DemoService.h"
#include "support/FreePort.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The demo's account; extra parameters are appended for rows checking that surplus ones are
// ignored.
QStringList demoUser(const QStringList &more = {})
{
    return QStringList{QStringLiteral("demo"), QStringLiteral("stock888")} + more;
}


// Debian's tinyproxy on a free loopback port, demanding a user name and password when given.
class TinyProxy
{
public:
    // Writes a config into a temporary folder, with the log file beside it so received and
    // forwarded can count lines. If the config cannot be written, the constructor returns with
    // m_ready false and isReady fails the test.
    TinyProxy(const QString &user = {}, const QString &password = {})
        : m_port(freeLocalPort())
    {
        const QString config = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nLogLevel Info\n"
                                  "LogFile \"%2\"\n")
                       .arg(m_port)
                       .arg(logFile())
                       .toUtf8());
        // BasicAuth is written only when a user is given, so a default-constructed proxy lets any
        // client through.
        if (!user.isEmpty())
            file.write(QStringLiteral("BasicAuth %1 %2\n").arg(user, password).toUtf8());
        file.close();
        m_process.setProgram(QStringLiteral("/usr/bin/tinyproxy"));
        m_process.setArguments({QStringLiteral("-d"), QStringLiteral("-c"), config});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        // Probes at most 100 times, each waiting up to 100 ms for a connection and then 50 ms
        // more, so startup gives up after about 15 s.
        m_process.waitForStarted(5000);
        // Ready once it accepts connections.
        for (int i = 0; i < 100 && !m_ready; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
            m_ready = probe.waitForConnected(100);
            if (!m_ready)
                QTest::qWait(50);
        }
    }
    // A proxy that does not stop within 3 s after terminate is killed so it cannot outlive the
    // test.
    ~TinyProxy()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }

    // Both are required: the port accepted a probe and the process is still running.
    bool isReady() const { return m_ready && m_process.state() == QProcess::Running; }
    int port() const { return m_port; }
    // Requests that reached the proxy at all, and those it passed on to the service (a
    // request refused for want of credentials is only logged as received).
    int received() const { return countInLog("Request (file descriptor"); }
    int forwarded() const { return countInLog("opensock: opening connection to"); }

private:
    // Reads the whole log afresh on each call; a missing or unreadable log counts as 0.
    int countInLog(const char *what) const
    {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count(what)) : 0;
    }
    QString logFile() const { return m_dir.filePath(QStringLiteral("tinyproxy.log")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port;
    bool m_ready = false;
};

// The system's proxy setting (the environment's http_proxy) for as long as the object lives.
class SystemProxySetting
{
public:
    // Saves the previous values, where a null array means the variable was unset. no_proxy is
    // removed so no host is exempted from the proxy.
    explicit SystemProxySetting(const QByteArray &proxy)
        : m_httpProxy(qgetenv("http_proxy"))
        , m_noProxy(qgetenv("no_proxy"))
    {
        qputenv("http_proxy", proxy);
        qunsetenv("no_proxy");
    }
    ~SystemProxySetting()
    {
        restore("http_proxy", m_httpProxy);
        restore("no_proxy", m_noProxy);
    }
    SystemProxySetting(const SystemProxySetting &) = delete;
    SystemProxySetting &operator=(const SystemProxySetting &) = delete;

private:
    // A null value was unset before, so it is unset again rather than set to an empty string.
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_httpProxy;
    QByteArray m_noProxy;
};

// A stand-in service on loopback that serves a description and answers every POST with the
// same raw HTTP response, for answers the demo service never gives.
class RawService
{
public:
    // Port 0 lets the system pick a free port. Each request is only peeked at until the blank line
    // ending its headers has arrived, then the buffer is drained. A GET gets the description and
    // anything else gets postResponse. m_description is read when a request comes, so
    // setDescription may be called after construction.
    explicit RawService(const QByteArray &postResponse)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, postResponse] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, postResponse] {
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    if (!request.contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    if (request.startsWith("GET"))
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                                      + QByteArray::number(m_description.size()) + "\r\n\r\n" + m_description);
                    else
                        socket->write(postResponse);
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void setDescription(const QByteArray &description) { m_description = description; }

private:
    QTcpServer m_server;
    QByteArray m_description;
};

} // namespace

class TestCallSoap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void answers_data();
    void answers();
    void chineseTextTravelsBothWays();
    void emptyAnswerIsEmptyReply();
    void faultIsEmptyReply();
    void serviceDownIsEmptyReply();
    void malformedEnvelopeGetsFault();
    void clientGoneBeforeADelayedAnswer();
    void envelopeKeepsCarriageReturns();
    void resultReading_data();
    void resultReading();
    void nestedCallFinishesBeforeOuterResumes();
    void shutDownAbortsAHangingRequest();
    void silenceGivesUpAfterWaitingForTheWorker();
    void eventsKeepTheCallWaiting();
    void proxyWithUserAndPassword();
    void systemProxyWhenTheRunNamesNone();
    void oversizedAnswerIsEmptyReply();
    void descriptionReading_data();
    void descriptionReading();

private:
    // Fetches the demo's own WSDL, which several tests rewrite to point at another endpoint.
    QByteArray demoDescription() const
    {
        return m_demo->get(QStringLiteral("/member/appclient/appserver.php?wsdl"));
    }

    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
};

// One demo service serves the whole run, and the folder makes it the program's service by default.
void TestCallSoap::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    m_folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
}

// Undoes what any test may change: the quiet limit, the thread list the shut-down test closes, the
// delay, the fault, the version and the proxy settings in SysInfo. The final count then shows that
// no request thread outlived the test.
void TestCallSoap::cleanup()
{
    SetSoapQuietLimit(0);
    OpenSoapThreadList();   // after the shut-down test
    m_demo->setDelay(0);
    m_demo->get(QStringLiteral("/demo/control?fault="));
    m_demo->setVersion(QStringLiteral("1.0"));
    SysInfo = TSysInfo();
    QCOMPARE(SoapThreadList.count(), 0);
}

// An empty firstLine means the whole reply must be empty.
void TestCallSoap::answers_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("login") << "login" << demoUser() << "OK";
    QTest::newRow("capitals") << "LogIn" << demoUser() << "OK";
    QTest::newRow("wrong password") << "login" << QStringList{"demo", "x"} << "FAIL";
    // getver4pro with two empty parameters answers the version, which cleanup sets to "1.0".
    QTest::newRow("version check") << "getver4pro" << QStringList{"", ""} << "1.0";
    QTest::newRow("extra parameters ignored") << "logout" << demoUser({"more"}) << "OK";
    QTest::newRow("getver is not dispatched") << "getver" << demoUser() << "";
    QTest::newRow("misspelt") << "logn" << demoUser() << "";
    QTest::newRow("empty name") << "" << demoUser() << "";
    QTest::newRow("too few parameters") << "login" << QStringList{"demo"} << "";
}

void TestCallSoap::answers()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, params);
    QFETCH(QString, firstLine);
    const QString reply = CallSoap(operation, params);
    // The first line alone would pass for an empty reply, so the emptiness check also requires a
    // reply exactly when a first line is expected.
    QCOMPARE(SplitLines(reply).value(0), firstLine);
    QCOMPARE(reply.isEmpty(), firstLine.isEmpty());
}

void TestCallSoap::chineseTextTravelsBothWays()
{
    const QStringList lines = SplitLines(CallSoap(QStringLiteral("userinfo"), {"张三", "密码123"}));
    QCOMPARE(lines.value(0), QStringLiteral("OK"));
    QCOMPARE(lines.value(1), QStringLiteral("张三"));
    QCOMPARE(lines.value(3), QStringLiteral("普通会员"));
    // Lines are separated by CR as the service wrote them.
    QVERIFY(CallSoap(QStringLiteral("login"), demoUser()).startsWith(QStringLiteral("OK\rdemo\r")));
}

void TestCallSoap::emptyAnswerIsEmptyReply()
{
    // An empty version makes the demo answer with no text, which must reach the caller as an empty
    // reply.
    QVERIFY(m_demo->setVersion(QString()));
    QCOMPARE(CallSoap(QStringLiteral("getver4pro"), {"", ""}), QString());
}

void TestCallSoap::faultIsEmptyReply()
{
    // The control request returns a non-empty body when it takes effect, and while the fault is
    // set every call fails.
    QVERIFY(!m_demo->get(QStringLiteral("/demo/control?fault=broken")).isEmpty());
    QCOMPARE(CallSoap(QStringLiteral("login"), demoUser()), QString());
    m_demo->get(QStringLiteral("/demo/control?fault="));
    // The description is read again after the failure and the next request goes through.
    QCOMPARE(SplitLines(CallSoap(QStringLiteral("login"), demoUser())).value(0), QStringLiteral("OK"));
}

void TestCallSoap::serviceDownIsEmptyReply()
{
    // A second service with its own folder lets the test stop it without disturbing the shared
    // demo.
    auto other = std::make_unique<DemoService>();
    QVERIFY(other->isRunning());
    TempProgramFolder folder(other->baseUrl());
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));
    other.reset();  // the description stays known, the service is gone
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QString());
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QString());  // description unreachable too
    // Both failures together must take under 5 s, so an unreachable service fails quickly rather
    // than hanging.
    QVERIFY(timer.elapsed() < 5000);
}

// Posts malformed bodies directly, bypassing CallSoap. Each must draw a SOAP fault that
// SoapEnvelope::result turns into Error, and a normal call afterwards shows the demo kept serving.
void TestCallSoap::malformedEnvelopeGetsFault()
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    for (const QByteArray &body : {QByteArray("<Envelope><Body>"), QByteArray("not xml"), QByteArray()}) {
        QNetworkRequest request(QUrl(m_demo->baseUrl() + "/member/appclient/appserver.php"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        QNetworkReply *reply = manager.post(request, body);
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        QVERIFY2(answer.contains("Fault>"), answer.constData());
        QVERIFY_THROWS_EXCEPTION(Error, SoapEnvelope::result(answer));
    }
    QCOMPARE(SplitLines(CallSoap(QStringLiteral("logout"), demoUser())).value(0), QStringLiteral("OK"));
}

void TestCallSoap::clientGoneBeforeADelayedAnswer()
{
    QVERIFY(m_demo->setDelay(500));
    const QByteArray envelope = SoapEnvelope::request(QStringLiteral("logout"), QStringLiteral("urn:Plindor"),
                                                      {"username", "password"}, demoUser());
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(m_demo->baseUrl() + "/member/appclient/appserver.php"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // The 100 ms transfer timeout is shorter than the 500 ms delay, so the client gives up and the
    // reply reports cancellation.
    request.setTransferTimeout(100);
    QNetworkReply *reply = manager.post(request, envelope);
    QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    delete reply;

    // The demo answers in the order the requests came, after the same delay: this answer comes
    // after the first one fell due with nobody left to take it.
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));
}

void TestCallSoap::envelopeKeepsCarriageReturns()
{
    // CR must be escaped as &#13; because an XML reader turns raw CR into LF. Reading the envelope
    // back must give the special characters and line ends unchanged.
    const QByteArray envelope = SoapEnvelope::request(QStringLiteral("getcontentlist2"), QStringLiteral("urn:Plindor"),
                                                      {"username", "where"}, {"a<b&c", "x\r\ny\rz"});
    QVERIFY(envelope.contains("&#13;"));
    QXmlStreamReader xml(envelope);
    QStringList texts;
    // Keeps going past end elements and text until atEnd, so no element is skipped.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && (xml.name() == QLatin1String("username") || xml.name() == QLatin1String("where")))
            texts.append(xml.readElementText());
    }
    QCOMPARE(texts, (QStringList{"a<b&c", "x\r\ny\rz"}));
}

void TestCallSoap::resultReading_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("result");
    // Rows sit between head and tail, which declare the envelope prefix E and the xsi prefix that
    // nil uses.
    const QByteArray head("<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><E:Header/><E:Body>");
    const QByteArray tail("</E:Body></E:Envelope>");
    QTest::newRow("result") << head + "<r:loginResponse xmlns:r=\"urn:Plindor\"><return>OK&#13;x</return>"
                                      "</r:loginResponse>" + tail
                            << false << "OK\rx";
    QTest::newRow("nil result") << head + "<r:x xmlns:r=\"u\"><return xsi:nil=\"true\"/></r:x>" + tail << false << "";
    // A fault throws even though an HTTP 200 would carry it, since only the body decides.
    QTest::newRow("fault with HTTP 200") << head + "<E:Fault><faultcode>E:Server</faultcode><faultstring>no"
                                                   "</faultstring></E:Fault>" + tail
                                         << true << "";
    QTest::newRow("cut off") << head + "<r:x xmlns:r=\"u\"><return>OK" << true << "";
    QTest::newRow("not SOAP") << QByteArray("<html>error</html>") << true << "";
    QTest::newRow("empty") << QByteArray() << true << "";
    // The result is the text of all nested elements joined in document order: "a", "b", "c", "d"
    // give "abcd".
    QTest::newRow("text of child elements") << head + "<r:x xmlns:r=\"u\"><return>a<b>b<c>c</c></b>d</return></r:x>" + tail
                                            << false << "abcd";
    QTest::newRow("fault text of child elements")
        << head + "<E:Fault><faultcode>E:Server</faultcode><faultstring>a<b>b</b></faultstring></E:Fault>" + tail << true
        << "";
    QTest::newRow("response without result") << head + "<r:x xmlns:r=\"u\"/>" + tail << false << "";
    QTest::newRow("header and trailing elements skipped")
        << head + "<r:x xmlns:r=\"u\"><return>OK</return><more>no</more></r:x>" + tail << false << "OK";
    // CRLF becomes LF, CDATA is taken literally, the comment is dropped and the entity is decoded,
    // giving "a\nb<c>]]d" plus the UTF-8 character and "&".
    QTest::newRow("line ends, CDATA, comments, UTF-8")
        << head + "<r:x xmlns:r=\"u\"><return>a\r\nb<![CDATA[<c>]]]]>d<!-- - -->\xc3\xa9&amp;</return></r:x>" + tail
        << false << QString::fromUtf8("a\nb<c>]]d\xc3\xa9&");
    QTest::newRow("body without response") << head + tail << true << "";
    // The nesting inside return alone reaches MaxDepth, so with the envelope, body, response and
    // return levels above it the limit is exceeded.
    const QByteArray deep = QByteArray("<a>").repeated(TSoapResultReader::MaxDepth) + "x"
        + QByteArray("</a>").repeated(TSoapResultReader::MaxDepth);
    QTest::newRow("nested too deeply") << head + "<r:x xmlns:r=\"u\"><return>" + deep + "</return></r:x>" + tail
                                       << true << "";
    QTest::newRow("fault nested too deeply")
        << head + "<E:Fault><faultstring>" + deep + "</faultstring></E:Fault>" + tail << true << "";
}

void TestCallSoap::resultReading()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, fails);
    QFETCH(QString, result);
    if (fails)
        QVERIFY_THROWS_EXCEPTION(Error, SoapEnvelope::result(answer));
    else
        QCOMPARE(SoapEnvelope::result(answer), result);

    // The same answer arriving a byte at a time reads the same.
    auto readInBytes = [&answer] {
        // One byte per addData splits tags, entities and multi-byte characters across calls.
        TSoapResultReader reader;
        for (const char byte : answer)
            reader.addData(QByteArray(1, byte));
        return reader.finish();
    };
    if (fails)
        QVERIFY_THROWS_EXCEPTION(Error, readInBytes());
    else
        QCOMPARE(readInBytes(), result);

    // A reader that is reset reads like a new one, after the rows before this one and after
    // an answer broken off half-way: the request threads keep theirs from request to request.
    static TSoapResultReader reused;
    // The static reader carries state over from earlier rows, and the first half of the answer may
    // throw. Both resets must leave it reading like a new reader.
    auto readReused = [&answer] {
        reused.reset();
        try {
            reused.addData(answer.left(answer.size() / 2));
        } catch (const Error &) {
        }
        reused.reset();
        reused.addData(answer);
        return reused.finish();
    };
    if (fails)
        QVERIFY_THROWS_EXCEPTION(Error, readReused());
    else
        QCOMPARE(readReused(), result);
}

void TestCallSoap::nestedCallFinishesBeforeOuterResumes()
{
    // The inner call starts at 200 ms while the outer one waits out the 800 ms delay. The outer
    // reply is recorded only once the inner call has returned.
    QVERIFY(m_demo->setDelay(800));
    QStringList order;
    QTimer::singleShot(200, [&order] {
        const QString inner = CallSoap(QStringLiteral("logout"), demoUser());
        order.append(QStringLiteral("inner ") + inner);
    });
    const QString outer = CallSoap(QStringLiteral("logout"), demoUser());
    order.append(QStringLiteral("outer ") + outer);
    QCOMPARE(order, (QStringList{"inner OK", "outer OK"}));
}

void TestCallSoap::shutDownAbortsAHangingRequest()
{
    // The service holds its answer far longer than any shut-down may take.
    QVERIFY(m_demo->setDelay(25000));
    const int before = m_demo->callCount(QStringLiteral("logout"));
    QVERIFY(before >= 0);
    bool cleared = false;
    bool asking = false;
    QTimer quit;
    // Once the request has reached the service, the window closes (as the main window does on
    // 退出) while the call still waits.
    connect(&quit, &QTimer::timeout, this, [&] {
        if (asking || SoapThreadList.count() == 0)
            return;
        // callCount runs its own event loop, in which the timer could fire again; the flag keeps
        // those inner timeouts out.
        asking = true;   // the question to the demo runs a loop of its own
        const bool received = m_demo->callCount(QStringLiteral("logout")) > before;
        asking = false;
        if (!received || !quit.isActive())
            return;
        quit.stop();
        ClearSoapThreadList();
        cleared = true;
    });
    quit.start(10);
    // Aborted rather than waited for: the answer the service would give ("OK") never comes.
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QString());
    QVERIFY(cleared);

    // From then on a call (one that the unwinding of the aborted one starts) sends nothing and
    // returns at once, however long the service would take.
    QVERIFY(m_demo->setDelay(0));
    // After the list is cleared, a call returns empty without contacting the service. The count
    // grows by one only, so only the aborted request ever arrived.
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QString());
    QCOMPARE(SoapThreadList.count(), 0);
    QCOMPARE(m_demo->callCount(QStringLiteral("logout")), before + 1);
}

// The wait itself is tested on its own (tst_NestedWait); here, that a call that gives up
// returns an empty reply only once its worker has ended, and that the limit is the call's.
void TestCallSoap::silenceGivesUpAfterWaitingForTheWorker()
{
    // With a 200 ms quiet limit and an 800 ms delay, the call gives up on silence but returns only
    // after its worker has ended, so at least 800 ms pass.
    SetSoapQuietLimit(200);
    QVERIFY(m_demo->setDelay(800));
    const int before = m_demo->callCount(QStringLiteral("logout"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QString());
    // The answer cannot come before the demo's delay: the call waited for it.
    QVERIFY2(timer.elapsed() >= 800, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_demo->callCount(QStringLiteral("logout")), before + 1);
    QCOMPARE(SoapThreadList.count(), 0);
}

void TestCallSoap::eventsKeepTheCallWaiting()
{
    // The 50 ms ticker keeps events flowing, so the 200 ms limit never runs out and the 800 ms
    // answer arrives.
    SetSoapQuietLimit(200);
    QVERIFY(m_demo->setDelay(800));
    QTimer ticker;
    ticker.start(50);
    QCOMPARE(SplitLines(CallSoap(QStringLiteral("logout"), demoUser())).value(0), QStringLiteral("OK"));
}

void TestCallSoap::proxyWithUserAndPassword()
{
    // The first call fetches the description directly. Afterwards, with the proxy off it sees no
    // request; with it on it forwards one; with a wrong password it receives more but forwards
    // none, and the reply is empty.
    const TinyProxy proxy(QStringLiteral("proxyuser"), QStringLiteral("s3cret"));
    QVERIFY(proxy.isReady());
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));  // description known

    SysInfo.ProxyHost = QStringLiteral("127.0.0.1");
    SysInfo.ProxyPort = proxy.port();
    SysInfo.ProxyUser = QStringLiteral("proxyuser");
    SysInfo.ProxyPassword = QStringLiteral("s3cret");

    SysInfo.ProxyEnabled = false;
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));
    QCOMPARE(proxy.received(), 0);

    SysInfo.ProxyEnabled = true;
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));
    QVERIFY(QTest::qWaitFor([&proxy] { return proxy.forwarded() == 1; }, 3000));

    SysInfo.ProxyPassword = QStringLiteral("wrong");
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QString());
    QVERIFY(proxy.received() > 1);
    QCOMPARE(proxy.forwarded(), 1);
}

void TestCallSoap::systemProxyWhenTheRunNamesNone()
{
    const TinyProxy proxy;
    QVERIFY(proxy.isReady());
    // http_proxy names the unauthenticated proxy for the rest of this test.
    const SystemProxySetting system("http://127.0.0.1:" + QByteArray::number(proxy.port()));

    // A service on this machine is reached directly, its description read anew included.
    TServiceDescription::forget(m_demo->baseUrl() + QStringLiteral("/member/appclient/appserver.php?wsdl"));
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));
    QCOMPARE(proxy.received(), 0);

    // A service elsewhere (0.0.0.0 is no loopback name, yet reaches this machine) goes through
    // the system's proxy while the run's own proxy is off.
    const QByteArray envelope("<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\"><E:Body>"
                              "<r:logoutResponse xmlns:r=\"urn:Plindor\"><return>OK</return></r:logoutResponse>"
                              "</E:Body></E:Envelope>");
    RawService elsewhere("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                         + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope);
    const QString endpointHost = QString(elsewhere.baseUrl()).replace(QStringLiteral("127.0.0.1"), QStringLiteral("0.0.0.0"));
    elsewhere.setDescription(demoDescription().replace(m_demo->baseUrl().toUtf8(), endpointHost.toUtf8()));
    const TempProgramFolder folder(elsewhere.baseUrl());
    QCOMPARE(CallSoap(QStringLiteral("logout"), demoUser()), QStringLiteral("OK"));
    QVERIFY(QTest::qWaitFor([&proxy] { return proxy.forwarded() == 1; }, 3000));
}

void TestCallSoap::oversizedAnswerIsEmptyReply()
{
    const QByteArray envelope("<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\"><E:Body>"
                              "<r:logoutResponse xmlns:r=\"urn:Plindor\"><return>OK</return></r:logoutResponse>"
                              "</E:Body></E:Envelope>");
    const QByteArray head("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: ");
    // Points a copy of the demo's description at service and makes that service the program's one
    // for this call only.
    auto replyThrough = [this](RawService &service) {
        service.setDescription(demoDescription().replace(m_demo->baseUrl().toUtf8(), service.baseUrl().toUtf8()));
        const TempProgramFolder folder(service.baseUrl());
        return CallSoap(QStringLiteral("logout"), demoUser());
    };

    RawService normal(head + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope);
    QCOMPARE(replyThrough(normal), QStringLiteral("OK"));

    // The answer announces more than 64 MiB; the request gives up as soon as it knows.
    RawService oversized(head + "70000000\r\n\r\n" + envelope);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(replyThrough(oversized), QString());
    QVERIFY(timer.elapsed() < 5000);
}

void TestCallSoap::descriptionReading_data()
{
    // Each change except the empty one alters the demo's description so that parse must either
    // still read it or throw.
    QTest::addColumn<QString>("change");   // what to do to the demo's description
    QTest::addColumn<bool>("readable");
    QTest::newRow("as served") << "" << true;
    QTest::newRow("two services") << "two services" << false;
    QTest::newRow("two ports") << "two ports" << false;
    QTest::newRow("no address") << "no address" << false;
    QTest::newRow("no SOAPAction for login") << "no action" << true;
    QTest::newRow("not XML") << "garbage" << false;
    QTest::newRow("nested a thousand levels deep") << "deep" << false;
}

void TestCallSoap::descriptionReading()
{
    QFETCH(QString, change);
    QFETCH(bool, readable);
    QByteArray wsdl = demoDescription();
    QVERIFY(wsdl.contains("<service"));
    const qsizetype serviceStart = wsdl.indexOf("<service");
    // serviceEnd points just past the closing tag. The port offsets are relative to the service
    // slice, so serviceStart + portEnd is the absolute position after the first port.
    const qsizetype serviceEnd = wsdl.indexOf("</service>") + int(strlen("</service>"));
    const QByteArray service = wsdl.mid(serviceStart, serviceEnd - serviceStart);
    const qsizetype portStart = service.indexOf("<port");
    const qsizetype portEnd = service.indexOf("</port>") + int(strlen("</port>"));
    const QByteArray port = service.mid(portStart, portEnd - portStart);
    if (change == QLatin1String("two services"))
        wsdl.insert(serviceEnd, service);
    else if (change == QLatin1String("two ports"))
        wsdl.insert(serviceStart + portEnd, port);
    else if (change == QLatin1String("no address"))
        wsdl.replace(wsdl.mid(serviceStart, serviceEnd - serviceStart), QByteArray(service).replace("soap:address", "soap:nothing"));
    else if (change == QLatin1String("no action"))
        wsdl.replace("soapAction=\"urn:Plindor#login\"", "");
    else if (change == QLatin1String("deep"))
        wsdl.insert(serviceStart, QByteArray("<x>").repeated(1000) + QByteArray("</x>").repeated(1000));
    else if (change == QLatin1String("garbage"))
        wsdl = "<definitions><service>";

    if (!readable) {
        QVERIFY_THROWS_EXCEPTION(Error, TServiceDescription::parse(wsdl));
        return;
    }
    const TServiceDescription description = TServiceDescription::parse(wsdl);
    QCOMPARE(description.endpoint(), QUrl(m_demo->baseUrl() + QStringLiteral("/member/appclient/appserver.php")));
    QCOMPARE(description.soapAction(QStringLiteral("getcontentlist2")), QStringLiteral("urn:Plindor#getcontentlist2"));
    // Only the "no action" row is readable and changed, so login's action is empty just there.
    QCOMPARE(description.soapAction(QStringLiteral("login")),
             change.isEmpty() ? QStringLiteral("urn:Plindor#login") : QString());
    QCOMPARE(description.bodyNamespace(QStringLiteral("login")), QStringLiteral("urn:Plindor"));
}

QTEST_MAIN(TestCallSoap)
#include "tst_CallSoap.moc"
