#pragma once

#include "EnvelopeTemplate.h"
#include "ShareUnit.h"
#include "SoapRequest.h"
#include "SoapResultReader.h"

#include <QHash>
#include <QMutex>
#include <QNetworkRequest>
#include <QThread>

#include <optional>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class TServiceDescription;
struct TServiceOperation;

// A request thread: a worker with its own HTTP client (kept between requests, so that its
// connections to the service are reused) that runs one request at a time. It reads the
// service description (kept for the run), sends the operation's SOAP request with the proxy
// settings of the request and time-outs of TimeoutMs, and keeps the result text. Any failure
// leaves the reply empty. Every exchange has a deadline for the whole of it, so a server that
// trickles its answer cannot hold the worker (and the call that waits for it) for ever; and
// answers are read piece by piece as they arrive, so that neither Qt's buffers nor ours ever
// hold more than the cap. What a request's caller waits for comes first: what an operation's
// requests share is made once and kept (for as long as the service description stays the
// same), and the tidying up after a request is done once its caller has been told.
class TSoapThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 30000;
    // The longest SOAP answer read. A reply text of ReplyBufferBytes may grow on the wire by
    // XML escaping (one byte '"' becomes the six of "&quot;") and UTF-8 (two bytes of a Chinese
    // character become three), so six times the buffer and room for the envelope hold every
    // legal answer; a longer one counts as a failure and is not read further.
    static constexpr qint64 MaxAnswerBytes = 6 * qint64(ReplyBufferBytes) + 64 * 1024;
    // The longest the description may take to arrive whole: the system's own limit.
    static constexpr int DescriptionTimeoutMs = 60000;
    // How much of an answer Qt may buffer before the worker has read it.
    static constexpr qint64 ReadBufferBytes = 256 * 1024;

    // Shorter deadlines, so that tests need not wait for the real ones; 0 restores them.
    static void setDeadlinesForTests(int exchangeMs, int descriptionMs);

    TSoapThread();
    // Stops the worker and waits until it has ended.
    ~TSoapThread() override;

    // Runs the request on the worker; ended is called on the worker when the request ends.
    void perform(const std::shared_ptr<TSoapRequest> &request, std::function<void()> ended);
    // Stops the request the worker runs now (if any): its transfer is cut off and it ends
    // with an empty reply. Main thread.
    void abortRequest();
    // True while a request given to the worker has not ended.
    bool isRunningRequest() const;

protected:
    void run() override;

private:
    // What the requests of one operation share: the HTTP request and the envelope's fixed parts.
    struct PreparedOperation
    {
        QNetworkRequest post;
        TEnvelopeTemplate envelope;
    };

    void execute(TSoapRequest &request);
    void tidyUp();
    const PreparedOperation &prepared(const TServiceDescription &description, const TServiceOperation &operation);
    QString exchange(const TSoapRequest &request);
    QByteArray fetchDescription(const QString &url);
    // Sends the request and hands each piece of the answer to consume as it arrives; throws
    // Error when the exchange fails, passes its deadline or exceeds MaxAnswerBytes, and passes
    // on what consume throws.
    void fetch(const QNetworkRequest &request, const QByteArray *postBody, int deadlineMs,
               const std::function<void(const QByteArray &piece)> &consume);
    void useProxy(const TSysInfo &proxy);

    QObject *m_inbox;  // lives on the worker; requests are queued to it
    std::unique_ptr<QNetworkAccessManager> m_manager;  // worker only
    const TSoapRequest *m_running = nullptr;            // worker only
    QNetworkReply *m_transfer = nullptr;                // worker only
    TSysInfo m_lastProxy;                               // worker only
    std::optional<TSysInfo> m_appliedProxy;             // worker only: the manager's setting
    QHash<QString, PreparedOperation> m_prepared;       // worker only, by operation name
    quint64 m_preparedSerial = 0;                       // worker only: their description
    TSoapResultReader m_reader;                         // worker only
    mutable QMutex m_currentLock;
    std::shared_ptr<TSoapRequest> m_current;
};
