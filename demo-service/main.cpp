// tessival-demo-service: a local stand-in of the research service on loopback.
//
//   tessival-demo-service [--port N] [--version V] [--delay-ms N] [--data-dir DIR] [--update-file FILE]
//                         [--now "YYYY-MM-DD hh:mm" | --now YYYY-MM-DDThh:mm] [--feed-mode MODE]
//
// --port 0 (the default) picks a free port. The first line printed is "port N". --version is
// announced until the update download has been served once; then the installed layout's "1.0".
// GET /demo/control?delay=MS&version=V changes the delay or the announced version at run time;
// fault=TEXT makes every SOAP answer a fault with that text until it is set empty again.
// hang=OP1,OP2 leaves requests of those operations without any answer (the connection stays open)
// until it is set empty again; release=OP1,OP2 then answers the requests of those operations held
// so far with the answers they would have had.
// POST /demo/override?op=NAME[&times=N] makes the next N requests of that operation (all, without
// times) answer with the request body, UTF-8, as the result text; an empty body clears it.
// GET /demo/calls?op=NAME answers how many requests of that operation arrived (without op:
// the number of all SOAP requests).
// --now fixes the demo's clock (the market simulation, the report sample's days); without it
// the clock is real time. --feed-mode, or GET /demo/feed?mode=MODE at run time, sets how the
// quote feed answers: normal, three-lines, short-hsi, error500, hang, endless, trickle or sized
// (see QuoteFeed.h).

#include "DemoClock.h"
#include "DemoInterface.h"
#include "DemoRegistry.h"
#include "DemoSettings.h"
#include "DemoSoap.h"
#include "QuoteFeed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// An answer written later: to a request held back until the test releases it.
using LateAnswer = std::function<void(QHttpServerResponder &)>;
void holdUnanswered(QHttpServerResponder &&responder, const QString &operation = {}, LateAnswer answer = {});
void releaseHeld(const QStringList &operations);

struct SoapReply
{
    QByteArray body;
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
};

SoapReply soapReply(const SoapRequest &soap);

void answerSoap(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const SoapRequest soap = parseSoapRequest(request.body());
    if (soap.valid)
        ++DemoSettings::instance().calls[soap.operation];
    if (soap.valid && DemoSettings::instance().unanswered.contains(soap.operation)) {
        holdUnanswered(std::move(responder), soap.operation, [soap](QHttpServerResponder &held) {
            const SoapReply reply = soapReply(soap);
            held.write(reply.body, "text/xml; charset=utf-8", reply.status);
        });
        return;
    }
    const SoapReply reply = soapReply(soap);
    const QByteArray body = reply.body;
    const auto status = reply.status;
    const int delay = DemoSettings::instance().delayMs;
    if (delay <= 0) {
        responder.write(body, "text/xml; charset=utf-8", status);
        return;
    }
    // Answer later without blocking the server, so other requests are served meanwhile. A
    // client that has given up by then has no connection left to answer on.
    const QPointer<QTcpSocket> socket = responder.socket();
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    QTimer::singleShot(delay, Qt::PreciseTimer, qApp, [held, socket, body, status] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            held->write(body, "text/xml; charset=utf-8", status);
    });
}

SoapReply soapReply(const SoapRequest &soap)
{
    using Status = QHttpServerResponder::StatusCode;
    if (!soap.valid)
        return {soapFault(QStringLiteral("SOAP-ENV:Client"), QStringLiteral("Bad request: ") + soap.error),
                Status::InternalServerError};
    DemoSettings &settings = DemoSettings::instance();
    if (!settings.fault.isEmpty())
        return {soapFault(QStringLiteral("SOAP-ENV:Server"), settings.fault), Status::InternalServerError};
    if (auto over = settings.overrides.find(soap.operation); over != settings.overrides.end()) {
        SoapReply reply{soapResponse(soap.operation, over->result)};
        if (over->remaining > 0 && --over->remaining == 0)
            settings.overrides.erase(over);
        return reply;
    }
    if (const SoapHandler *handler = DemoRegistry::instance().operation(soap.operation)) {
        const SoapAnswer answer = (*handler)(soap.params);
        if (answer.fault)
            return {soapFault(QStringLiteral("SOAP-ENV:Server"), answer.faultString), Status::InternalServerError};
        return {soapResponse(soap.operation, answer.text)};
    }
    return {soapFault(QStringLiteral("SOAP-ENV:Client"), QStringLiteral("Operation '%1' is not defined").arg(soap.operation)),
            Status::InternalServerError};
}

void answerControl(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QUrlQuery query(request.url());
    DemoSettings &settings = DemoSettings::instance();
    if (query.hasQueryItem(QStringLiteral("delay")))
        settings.delayMs = query.queryItemValue(QStringLiteral("delay")).toInt();
    if (query.hasQueryItem(QStringLiteral("version")))
        settings.version = query.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("fault")))
        settings.fault = query.queryItemValue(QStringLiteral("fault"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("hang")))
        settings.unanswered = query.queryItemValue(QStringLiteral("hang"), QUrl::FullyDecoded)
                                  .split(u',', Qt::SkipEmptyParts);
    if (query.hasQueryItem(QStringLiteral("release")))
        releaseHeld(query.queryItemValue(QStringLiteral("release"), QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts));
    responder.write(QStringLiteral("delay=%1\nversion=%2\n").arg(settings.delayMs).arg(settings.version).toUtf8(),
                    "text/plain; charset=utf-8");
}

void answerOverride(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QUrlQuery query(request.url());
    const QString operation = query.queryItemValue(QStringLiteral("op"), QUrl::FullyDecoded);
    if (operation.isEmpty() || request.method() != QHttpServerRequest::Method::Post) {
        responder.write(QByteArray("POST with op=NAME"), "text/plain",
                        QHttpServerResponder::StatusCode::BadRequest);
        return;
    }
    QHash<QString, DemoSettings::Override> &overrides = DemoSettings::instance().overrides;
    if (request.body().isEmpty()) {
        overrides.remove(operation);
    } else {
        bool counted = false;
        const int times = query.queryItemValue(QStringLiteral("times")).toInt(&counted);
        overrides.insert(operation, {QString::fromUtf8(request.body()), counted && times > 0 ? times : -1});
    }
    responder.write(QByteArray("ok"), "text/plain; charset=utf-8");
}

void answerCalls(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QUrlQuery query(request.url());
    const QHash<QString, int> &calls = DemoSettings::instance().calls;
    int count = 0;
    if (query.hasQueryItem(QStringLiteral("op"))) {
        count = calls.value(query.queryItemValue(QStringLiteral("op"), QUrl::FullyDecoded));
    } else {
        for (const int n : calls)
            count += n;
    }
    responder.write(QByteArray::number(count), "text/plain; charset=utf-8");
}

// Requests the demo was told never to answer: their responders are kept until their client
// goes away, so the connection stays open without a reply, or until the test releases them.
struct HeldRequest
{
    QPointer<QTcpSocket> socket;
    std::shared_ptr<QHttpServerResponder> responder;
    QString operation;
    LateAnswer answer;

    bool connected() const { return socket && socket->state() == QAbstractSocket::ConnectedState; }
};

std::vector<HeldRequest> &heldRequests()
{
    static std::vector<HeldRequest> held;
    std::erase_if(held, [](const HeldRequest &h) { return !h.connected(); });
    return held;
}

void holdUnanswered(QHttpServerResponder &&responder, const QString &operation, LateAnswer answer)
{
    QPointer<QTcpSocket> socket = responder.socket();
    heldRequests().push_back(
        {socket, std::make_shared<QHttpServerResponder>(std::move(responder)), operation, std::move(answer)});
}

// Answers the held requests of these operations as if they had never been held.
void releaseHeld(const QStringList &operations)
{
    std::vector<HeldRequest> &held = heldRequests();
    std::vector<HeldRequest> released;
    std::erase_if(held, [&](HeldRequest &h) {
        if (!h.answer || !operations.contains(h.operation))
            return false;
        released.push_back(std::move(h));
        return true;
    });
    for (HeldRequest &h : released) {
        if (h.connected())
            h.answer(*h.responder);
    }
}

// Writes a streamed answer straight to the connection; the responder is only held, so the
// server neither answers nor closes the connection meanwhile.
void streamAnswer(const PageAnswer &answer, QHttpServerResponder &&responder)
{
    const QPointer<QTcpSocket> socket = responder.socket();
    holdUnanswered(std::move(responder));
    if (!socket)
        return;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n\r\n");
    const std::function<QByteArray()> next = answer.nextPiece;
    // False once the body has ended or the client has gone.
    const auto writePiece = [socket, next]() {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return false;
        const QByteArray piece = next();
        if (piece.isEmpty()) {
            socket->disconnectFromHost();
            return false;
        }
        socket->write(piece);
        return true;
    };
    if (answer.pieceIntervalMs > 0) {
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [timer, writePiece] {
            if (!writePiece())
                timer->stop();
        });
        timer->start(answer.pieceIntervalMs);
        return;
    }
    // As fast as the client reads, with at most about a megabyte waiting in the socket.
    const auto pump = [socket, writePiece] {
        while (socket && socket->bytesToWrite() < (1 << 20)) {
            if (!writePiece())
                return;
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

void answerPage(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QString path = request.url().path();
    const PageHandler *handler = DemoRegistry::instance().page(path);
    if (!handler) {
        responder.write(QByteArray("not found"), "text/plain", QHttpServerResponder::StatusCode::NotFound);
        return;
    }
    PageRequest page;
    page.path = path;
    page.query = QUrlQuery(request.url());
    page.body = request.body();
    page.method = request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET";
    page.baseUrl = DemoSettings::instance().baseUrl;
    const PageAnswer answer = (*handler)(page);
    if (answer.never) {
        holdUnanswered(std::move(responder));
        return;
    }
    if (answer.nextPiece) {
        streamAnswer(answer, std::move(responder));
        return;
    }

    QList<QPair<QByteArray, QByteArray>> headers{
        {QByteArray("Content-Type"), answer.contentType},
        {QByteArray("Content-Length"), QByteArray::number(answer.body.size())},
    };
    headers += answer.headers;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    for (const auto &header : headers)
        responder.writeHeader(header.first, header.second);
    responder.writeBody(answer.body);
}

void route(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QString path = request.url().path();
    if (path == QLatin1String(ServicePath)) {
        if (request.method() == QHttpServerRequest::Method::Post) {
            answerSoap(request, std::move(responder));
        } else {
            responder.write(serviceDescription(DemoSettings::instance().baseUrl), "text/xml; charset=utf-8");
        }
        return;
    }
    if (path == QLatin1String("/demo/control")) {
        answerControl(request, std::move(responder));
        return;
    }
    if (path == QLatin1String("/demo/override")) {
        answerOverride(request, std::move(responder));
        return;
    }
    if (path == QLatin1String("/demo/calls")) {
        answerCalls(request, std::move(responder));
        return;
    }
    answerPage(request, std::move(responder));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessival-demo-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Tessival research service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Client version that getver4pro announces."),
                                           QStringLiteral("V"), QString::fromLatin1(DemoSettings::InstalledVersion));
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"),
                                         QStringLiteral("Delay before every SOAP answer."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                        QStringLiteral("Folder for generated files (default: a temporary one)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption updateFileOption(QStringLiteral("update-file"),
                                              QStringLiteral("File the update download serves (default: the "
                                                             "Tessival beside this program)."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption nowOption(QStringLiteral("now"),
                                       QStringLiteral("Fixes the demo's clock (\"YYYY-MM-DD hh:mm\" or YYYY-MM-DDThh:mm)."),
                                       QStringLiteral("MOMENT"));
    const QCommandLineOption feedModeOption(QStringLiteral("feed-mode"),
                                            QStringLiteral("How the quote feed answers: normal, three-lines, "
                                                           "short-hsi, error500, hang, endless, trickle or sized."),
                                            QStringLiteral("MODE"), QStringLiteral("normal"));
    parser.addOptions({portOption, versionOption, delayOption, dataOption, updateFileOption, nowOption, feedModeOption});
    parser.process(app);

    if (parser.isSet(nowOption)) {
        const QDateTime now = DemoClock::parse(parser.value(nowOption));
        if (!now.isValid()) {
            std::fprintf(stderr,
                         "tessival-demo-service: --now wants \"YYYY-MM-DD hh:mm\" or YYYY-MM-DDThh:mm, not \"%s\"\n",
                         qPrintable(parser.value(nowOption)));
            return 1;
        }
        DemoClock::fix(now);
    }

    QTemporaryDir temporaryData;
    DemoSettings &settings = DemoSettings::instance();
    settings.version = parser.value(versionOption);
    settings.delayMs = parser.value(delayOption).toInt();
    settings.dataDir = parser.isSet(dataOption) ? parser.value(dataOption) : temporaryData.path();
    QDir().mkpath(settings.dataDir);
    settings.updateFile = parser.value(updateFileOption);
    if (!setFeedMode(parser.value(feedModeOption))) {
        std::fprintf(stderr, "tessival-demo-service: unknown --feed-mode \"%s\"\n", qPrintable(parser.value(feedModeOption)));
        return 1;
    }

    QHttpServer server;
    server.setMissingHandler(route);
    const int port = server.listen(QHostAddress::LocalHost, static_cast<quint16>(parser.value(portOption).toUInt()));
    if (port <= 0) {
        std::fprintf(stderr, "tessival-demo-service: cannot listen on port %s\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    settings.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    std::printf("port %d\n", port);
    std::fflush(stdout);
    return app.exec();
}
