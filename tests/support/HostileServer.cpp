/*
 * Serves one request per connection and answers it from a piece generator. accept registers each
 * socket, and readRequest collects bytes until the head and the Content-Length body are in.
 * respond then chooses a generator: the service description for GET, the configured answer
 * otherwise. pump writes pieces while less than 1 MiB waits to be sent and refills on each
 * bytesWritten, while trickle answers are written one byte per timer tick. finishConnection
 * records whether the client left before its answer was complete; m_stopped keeps the ends caused
 * by stop or the destructor from counting.
 */
#include "HostileServer.h"

#include <QTcpSocket>

namespace {

// This is both the size of each generated piece and the write backlog that pump keeps below.
constexpr qint64 PieceBytes = 1024 * 1024;

const QByteArray EnvelopeHead("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                              "<E:Envelope xmlns:E=\"http://schemas.xmlsoap.org/soap/envelope/\"><E:Body>"
                              "<r:logoutResponse xmlns:r=\"urn:Plindor\"><return>");
const QByteArray EnvelopeTail("</return></r:logoutResponse></E:Body></E:Envelope>");

QByteArray head(qint64 contentLength)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(contentLength) + "\r\nConnection: close\r\n\r\n";
}

QByteArray response(const QByteArray &body)
{
    return head(body.size()) + body;
}

// Yields the fixed response once, then an empty array, which pump takes as the end.
std::function<QByteArray()> once(const QByteArray &bytes)
{
    return [bytes, given = false]() mutable {
        if (given)
            return QByteArray();
        given = true;
        return bytes;
    };
}

QByteArray chunk(const QByteArray &data)
{
    // Builds one HTTP chunk: the size in hex, CRLF, the data, CRLF. Example: 26 bytes give
    // "1a\r\n", the data, then "\r\n".
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

// A well-formed answer whose result is `letters` letters "A", made as it is sent.
std::function<QByteArray()> bigResult(qint64 letters)
{
    // The Content-Length is known in advance, so the letters are never held all at once. Example:
    // 60 000 000 letters go out as 57 pieces of 1 MiB and one piece with the rest.
    const qint64 length = EnvelopeHead.size() + letters + EnvelopeTail.size();
    return [letters, length, stage = 0, left = letters]() mutable {
        if (stage == 0) {
            stage = 1;
            return head(length) + EnvelopeHead;
        }
        if (left > 0) {
            const qint64 size = std::min(left, PieceBytes);
            left -= size;
            return QByteArray(size, 'A');
        }
        // Stage 1 is left only here, after all the letters, so the tail follows exactly once.
        if (stage == 1) {
            stage = 2;
            return EnvelopeTail;
        }
        return QByteArray();
    };
}

// A chunked body that opens a result and then sends letters until the client goes away.
std::function<QByteArray()> endlessBody()
{
    return [stage = 0, sent = qint64(0)]() mutable {
        if (stage == 0) {
            stage = 1;
            return QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                              "Transfer-Encoding: chunked\r\n\r\n")
                + chunk(EnvelopeHead);
        }
        // Each call sends another 1 MiB chunk. After EndlessLimitBytes, which is 1024 pieces, the
        // terminating zero chunk ends the body.
        if (sent < HostileServer::EndlessLimitBytes) {
            sent += PieceBytes;
            return chunk(QByteArray(PieceBytes, 'A'));
        }
        if (stage == 1) {
            stage = 2;
            return QByteArray("0\r\n\r\n");
        }
        return QByteArray();
    };
}

QByteArray deepNesting(int levels)
{
    QByteArray body = EnvelopeHead;
    // Each level adds "<a>" and "</a>", 7 bytes, so the reserve avoids regrowth. Example: the
    // default 60 000 levels make about 420 000 bytes.
    body.reserve(body.size() + 7 * qint64(levels) + 64);
    for (int i = 0; i < levels; ++i)
        body += "<a>";
    body += 'x';
    for (int i = 0; i < levels; ++i)
        body += "</a>";
    return body + EnvelopeTail;
}

QByteArray garbage()
{
    QByteArray bytes(4096, '\0');
    // The seed is fixed, so the same 4096 bytes come out on every run.
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return bytes;
}

} // namespace

HostileServer::HostileServer(Answer answer, QObject *parent)
    : QObject(parent)
    , m_answer(answer)
{
    // With port 0 the system chooses the port, and baseUrl reads it back. If listening fails,
    // isListening reports false.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &HostileServer::accept);
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, this, &HostileServer::stop);
    // Calls stop after LifetimeMs even if no test stops the server.
    m_lifetime.start(LifetimeMs);
}

HostileServer::~HostileServer()
{
    m_stopped = true;
    // The keys are copied and the map cleared before deletion, and disconnect(this) drops the
    // handlers, so signals raised by abort neither reach this object nor find an entry.
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

QString HostileServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QByteArray HostileServer::description() const
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
               "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"urn:Plindor\" "
               "targetNamespace=\"urn:Plindor\" name=\"appserver\">\n"
               "<binding name=\"appserverBinding\" type=\"tns:appserverPortType\">"
               "<soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/></binding>\n"
               "<service name=\"appserver\"><port name=\"appserverPort\" binding=\"tns:appserverBinding\">"
               "<soap:address location=\"%1/member/appclient/appserver.php\"/></port></service>\n"
               "</definitions>\n")
        .arg(baseUrl())
        .toUtf8();
}

void HostileServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // After stop, new connections are dropped at once instead of being served.
        if (m_stopped) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.insert(socket, Connection());
        // Each handler captures the raw socket and looks it up first, so a socket that has already
        // finished is ignored.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 bytes) {
            const auto it = m_connections.find(socket);
            if (it == m_connections.end())
                return;
            if (it->isSoap)
                m_answerBytesSent += bytes;
            // Trickle sockets are fed by their timer, so bytesWritten must not pump them.
            if (!it->trickle)
                pump(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finishConnection(socket); });
        // After MaxConnections the listening socket closes, but connections already open are still
        // served.
        if (++m_accepted >= MaxConnections)
            m_server.close();
    }
}

void HostileServer::readRequest(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // Once an answer has been chosen, further input is read and dropped.
    if (it->next || it->trickle) {
        socket->readAll();   // one request a connection
        return;
    }
    it->request += socket->readAll();
    const qsizetype headEnd = it->request.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    qint64 contentLength = 0;
    // The header name is matched case-insensitively, and 15 is the length of "content-length:". A
    // request without this header counts as having no body.
    for (const QByteArray &line : it->request.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            contentLength = line.mid(15).trimmed().toLongLong();
    }
    // Waits until the head, the blank line (4 bytes) and the full body are in. Example: a head
    // ending at 100 with length 50 needs 154 bytes.
    if (it->request.size() < headEnd + 4 + contentLength)
        return;
    // Any method other than GET, not only POST, gets the SOAP answer.
    respond(socket, !it->request.startsWith("GET"));
}

std::function<QByteArray()> HostileServer::soapAnswer() const
{
    switch (m_answer) {
    case Answer::Valid:
    case Answer::Trickle:
        // Trickle shares the Valid bytes; respond sends them by timer instead of through pump.
        return once(response(EnvelopeHead + "OK" + EnvelopeTail));
    case Answer::DeepNesting:
        return once(response(deepNesting(m_nestingDepth)));
    case Answer::EndlessBody:
        return endlessBody();
    case Answer::BigResult:
        return bigResult(m_resultBytes);
    case Answer::Garbage:
        return once(response(garbage()));
    case Answer::Result:
        return once(response(EnvelopeHead + m_result + EnvelopeTail));
    }
    // Reached only by a value outside the enum. Its empty first piece makes pump close the
    // connection at once.
    return once(QByteArray());
}

void HostileServer::respond(QTcpSocket *socket, bool isSoap)
{
    Connection &connection = m_connections[socket];
    connection.isSoap = isSoap;
    if (isSoap)
        ++m_requestsAnswered;
    // The SOAP answer trickles under Answer::Trickle and the description under
    // setTrickleDescription, each independently of the other.
    const bool trickle = isSoap ? m_answer == Answer::Trickle : m_trickleDescription;
    if (trickle) {
        // Calls the generator once. For every trickled answer that first call already gives the
        // whole response.
        startTrickle(socket, isSoap ? soapAnswer()() : response(description()));
        return;
    }
    // A set next is what readRequest and finishConnection take as the connection having been
    // answered.
    connection.next = isSoap ? soapAnswer() : once(response(description()));
    pump(socket);
}

void HostileServer::startTrickle(QTcpSocket *socket, const QByteArray &bytes)
{
    Connection &connection = m_connections[socket];
    // The timer is a child of the socket, so it is deleted along with the socket.
    connection.trickle = new QTimer(socket);
    connect(connection.trickle, &QTimer::timeout, socket, [this, socket, bytes, sent = qsizetype(0)]() mutable {
        const auto it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        if (sent < bytes.size()) {
            // Sends one byte per tick. Example: 300 bytes at the default 50 ms take 15 s.
            socket->write(bytes.mid(sent++, 1));
            return;
        }
        it->trickle->stop();
        it->complete = true;
        // complete is set before the disconnect, so finishConnection does not count this as the
        // client leaving early.
        socket->disconnectFromHost();
    });
    connection.trickle->start(m_trickleIntervalMs);
}

void HostileServer::pump(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->complete || !it->next)
        return;
    // Writes until at least 1 MiB is buffered. The next bytesWritten calls pump again, so memory
    // stays bounded even for the endless body.
    while (socket->bytesToWrite() < PieceBytes) {
        const QByteArray piece = it->next();
        if (piece.isEmpty()) {
            it->complete = true;
            // An empty piece marks the end. complete is set first so that the close is not taken
            // for the client leaving.
            socket->disconnectFromHost();
            return;
        }
        socket->write(piece);
    }
}

void HostileServer::finishConnection(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // A connection counts as left early when an answer had started (a generator or a trickle
    // timer) but had not finished, and the server had not stopped. A client that closes before
    // sending a full request does not count.
    if (!it->complete && !m_stopped && (it->next || it->trickle))
        m_clientLeftEarly = true;
    m_connections.erase(it);
    // Uses deleteLater because this runs from the socket's own disconnected signal.
    socket->deleteLater();
}

void HostileServer::stop()
{
    m_stopped = true;
    m_server.close();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    // Any disconnected handler that follows finds m_stopped set, so these ends do not count as the
    // client leaving early.
    for (QTcpSocket *socket : sockets)
        socket->abort();
}
