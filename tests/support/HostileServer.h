#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 that answers SOAP requests the way a broken or hostile
// service might. It serves a service description (GET ...?wsdl) whose endpoint is itself, so
// the client can be pointed at it like at the demo service (settings.ini servicehost), and
// answers every POST with the chosen answer. It stops by itself: after Lifetime, or once it
// has accepted MaxConnections connections, it closes everything.
class HostileServer : public QObject
{
    Q_OBJECT
public:
    enum class Answer {
        Valid,        // a well-formed answer whose result is "OK"
        Trickle,      // that same answer, one byte every trickle interval
        DeepNesting,  // a result of nestingDepth nested elements (about 7 bytes a level)
        EndlessBody,  // a chunked body that opens a result and never ends it
        BigResult,    // a well-formed answer whose result is resultBytes letters "A"
        Garbage,      // bytes that are no XML at all
        Result,       // a well-formed answer whose result is the text given with setResult
    };

    static constexpr int LifetimeMs = 60000;
    static constexpr int MaxConnections = 32;
    // The endless body gives up after this much, should the client never stop it.
    static constexpr qint64 EndlessLimitBytes = qint64(1) << 30;

    explicit HostileServer(Answer answer, QObject *parent = nullptr);
    ~HostileServer() override;

    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:PORT": the service host to give the client.
    QString baseUrl() const;

    // The description, too, comes one byte at a time.
    void setTrickleDescription(bool on) { m_trickleDescription = on; }
    void setTrickleIntervalMs(int ms) { m_trickleIntervalMs = ms; }
    void setNestingDepth(int levels) { m_nestingDepth = levels; }
    void setResultBytes(qint64 bytes) { m_resultBytes = bytes; }
    // The result text of Answer::Result (e.g. a packed reply), written into the answer as it is.
    void setResult(const QByteArray &text) { m_result = text; }

    // Facts for the checks.
    // A client closed a connection before its answer was complete (and before the server stopped).
    bool clientLeftEarly() const { return m_clientLeftEarly; }
    // Bytes of SOAP answers the system took from the server (head and body).
    qint64 answerBytesSent() const { return m_answerBytesSent; }
    int requestsAnswered() const { return m_requestsAnswered; }

    // The description the server gives, pointing at itself.
    QByteArray description() const;

private:
    // A response given piece by piece: next() returns the next piece, or nothing at the end.
    struct Connection
    {
        QByteArray request;
        std::function<QByteArray()> next;
        bool isSoap = false;
        bool complete = false;
        QTimer *trickle = nullptr;
    };

    void accept();
    void readRequest(QTcpSocket *socket);
    void respond(QTcpSocket *socket, bool isSoap);
    void startTrickle(QTcpSocket *socket, const QByteArray &response);
    void pump(QTcpSocket *socket);
    void finishConnection(QTcpSocket *socket);
    void stop();
    std::function<QByteArray()> soapAnswer() const;

    Answer m_answer;
    QTcpServer m_server;
    QTimer m_lifetime;
    QHash<QTcpSocket *, Connection> m_connections;
    int m_accepted = 0;
    bool m_stopped = false;
    bool m_trickleDescription = false;
    int m_trickleIntervalMs = 50;
    int m_nestingDepth = 60000;
    qint64 m_resultBytes = 60'000'000;
    QByteArray m_result;
    bool m_clientLeftEarly = false;
    qint64 m_answerBytesSent = 0;
    int m_requestsAnswered = 0;
};
