#include "SoapThread.h"

#include "ServiceDescription.h"
#include "appserver.h"
#include "platform/Error.h"
#include "platform/Gbk.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>

namespace {

bool isThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.startsWith(QLatin1String("localhost."), Qt::CaseInsensitive))
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// The system's own proxy settings: the service description always goes out with them, and so
// does the request when the run names no proxy of its own (SysInfo). As with the system's own
// Internet settings, a service on this machine is never reached through a proxy.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (isThisMachine(query.peerHostName()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

std::atomic_int g_exchangeDeadlineMs = TSoapThread::TimeoutMs;
std::atomic_int g_descriptionDeadlineMs = TSoapThread::DescriptionTimeoutMs;

QNetworkProxy requestProxy(const TSysInfo &settings)
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, settings.ProxyHost, static_cast<quint16>(settings.ProxyPort),
                         settings.ProxyUser, settings.ProxyPassword);
}

bool sameProxy(const TSysInfo &a, const TSysInfo &b)
{
    return a.ProxyEnabled == b.ProxyEnabled && a.ProxyHost == b.ProxyHost && a.ProxyPort == b.ProxyPort
        && a.ProxyUser == b.ProxyUser && a.ProxyPassword == b.ProxyPassword;
}

} // namespace

void TSoapThread::setDeadlinesForTests(int exchangeMs, int descriptionMs)
{
    g_exchangeDeadlineMs = exchangeMs > 0 ? exchangeMs : TimeoutMs;
    g_descriptionDeadlineMs = descriptionMs > 0 ? descriptionMs : DescriptionTimeoutMs;
}

TSoapThread::TSoapThread()
    : m_inbox(new QObject)
{
    m_inbox->moveToThread(this);
    start();
}

TSoapThread::~TSoapThread()
{
    quit();
    wait();
    delete m_inbox;
}

void TSoapThread::run()
{
    exec();
    m_manager.reset();
}

void TSoapThread::perform(const std::shared_ptr<TSoapRequest> &request, std::function<void()> ended)
{
    {
        const QMutexLocker locker(&m_currentLock);
        m_current = request;
    }
    QMetaObject::invokeMethod(
        m_inbox,
        [this, request, ended = std::move(ended)] {
            execute(*request);
            request->markEnded();
            ended();
            tidyUp();
        },
        Qt::QueuedConnection);
}

void TSoapThread::abortRequest()
{
    std::shared_ptr<TSoapRequest> current;
    {
        const QMutexLocker locker(&m_currentLock);
        current = m_current;
    }
    if (!current || current->hasEnded())
        return;
    // The mark stops a transfer not yet begun; the queued call cuts off the one under way (the
    // worker handles it inside the transfer's own loop).
    current->abort();
    QMetaObject::invokeMethod(
        m_inbox,
        [this] {
            if (m_transfer)
                m_transfer->abort();
        },
        Qt::QueuedConnection);
}

bool TSoapThread::isRunningRequest() const
{
    const QMutexLocker locker(&m_currentLock);
    return m_current && !m_current->hasEnded();
}

void TSoapThread::execute(TSoapRequest &request)
{
    if (request.Operation.isEmpty())
        return;
    m_running = &request;
    const auto done = qScopeGuard([this] { m_running = nullptr; });
    try {
        request.Reply = exchange(request);
    } catch (const std::exception &) {
        // Every failure looks the same to the caller: an empty reply.
        request.Reply.clear();
        request.markTerminated();
    }
}

void TSoapThread::tidyUp()
{
    m_reader.reset();
}

const TSoapThread::PreparedOperation &TSoapThread::prepared(const TServiceDescription &description,
                                                             const TServiceOperation &operation)
{
    if (description.serial() != m_preparedSerial) {
        m_prepared.clear();
        m_preparedSerial = description.serial();
    }
    auto it = m_prepared.find(operation.name);
    if (it == m_prepared.end()) {
        PreparedOperation made;
        made.post = QNetworkRequest(description.endpoint());
        made.post.setTransferTimeout(TimeoutMs);
        made.post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        made.post.setRawHeader("SOAPAction", '"' + description.soapAction(operation.name).toUtf8() + '"');
        made.envelope = TEnvelopeTemplate(operation.name, description.bodyNamespace(operation.name), operation.parameters);
        it = m_prepared.insert(operation.name, std::move(made));
    }
    return it.value();
}

QString TSoapThread::exchange(const TSoapRequest &request)
{
    const TServiceOperation *operation = FindDispatchedOperation(request.Operation);
    if (!operation)
        throw Error(QStringLiteral("unknown operation ") + request.Operation);
    if (request.Params.size() < operation->parameters.size())
        throw Error(QStringLiteral("%1 needs %2 parameters, got %3")
                        .arg(operation->name)
                        .arg(operation->parameters.size())
                        .arg(request.Params.size()));
    const QStringList values = request.Params.mid(0, operation->parameters.size());

    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    try {
        TServiceDescription description;
        if (!TServiceDescription::cached(request.DescriptionUrl, description)) {
            description = TServiceDescription::parse(fetchDescription(request.DescriptionUrl));
            TServiceDescription::keep(request.DescriptionUrl, description);
        }

        useProxy(request.Proxy);
        const PreparedOperation &operationParts = prepared(description, *operation);
        const QByteArray envelope = operationParts.envelope.fill(values);
        // The answer is read as it arrives: its bytes are never held whole, only the result.
        fetch(operationParts.post, &envelope, g_exchangeDeadlineMs,
              [this](const QByteArray &piece) { m_reader.addData(piece); });
        QString result = m_reader.finish();
        // A character takes at most two bytes in code page 936: only a long reply is measured.
        if (result.size() > ReplyBufferBytes / 2 && Gbk::byteLength(result) > ReplyBufferBytes)
            throw Error(QStringLiteral("the reply is longer than %1 bytes").arg(ReplyBufferBytes));
        return result;
    } catch (const Error &) {
        // The description may have changed (a new endpoint): read it again next time.
        TServiceDescription::forget(request.DescriptionUrl);
        throw;
    }
}

void TSoapThread::useProxy(const TSysInfo &proxy)
{
    // Changed proxy settings must not ride on connections or credentials of the old ones.
    if (!sameProxy(proxy, m_lastProxy))
        m_manager->clearAccessCache();
    m_lastProxy = proxy;
    if (m_appliedProxy && sameProxy(*m_appliedProxy, proxy))
        return;   // the manager has them already
    if (proxy.ProxyEnabled)
        m_manager->setProxy(requestProxy(proxy));
    else
        m_manager->setProxyFactory(new SystemProxyFactory);
    m_appliedProxy = proxy;
}

QByteArray TSoapThread::fetchDescription(const QString &url)
{
    m_manager->setProxyFactory(new SystemProxyFactory);
    m_appliedProxy.reset();
    QNetworkRequest get{QUrl(url)};
    get.setTransferTimeout(DescriptionTimeoutMs);
    QByteArray wsdl;
    fetch(get, nullptr, g_descriptionDeadlineMs, [&wsdl](const QByteArray &piece) { wsdl += piece; });
    return wsdl;
}

void TSoapThread::fetch(const QNetworkRequest &request, const QByteArray *postBody, int deadlineMs,
                        const std::function<void(const QByteArray &piece)> &consume)
{
    if (m_running && m_running->isAborted())
        throw Error(QStringLiteral("the request was aborted"));
    QNetworkReply *reply = postBody ? m_manager->post(request, *postBody) : m_manager->get(request);
    m_transfer = reply;
    // Freed once the worker is back in its own loop, after the caller has been told.
    const auto forget = qScopeGuard([this, reply] {
        m_transfer = nullptr;
        reply->deleteLater();
    });
    // Qt's network thread stops reading from the connection while this much waits unread.
    reply->setReadBufferSize(ReadBufferBytes);

    QEventLoop loop;
    QString failure;
    std::exception_ptr consumerError;
    auto fail = [&](const QString &why) {
        if (!failure.isEmpty())
            return;
        failure = why;
        // A reply that has failed already (an HTTP error status) must not be aborted again;
        // freeing it ends its transfer.
        if (reply->error() == QNetworkReply::NoError)
            reply->abort();
        loop.quit();
    };
    qint64 received = 0;
    auto readArrived = [&] {
        while (failure.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(ReadBufferBytes);
            received += piece.size();
            if (received > MaxAnswerBytes) {
                fail(QStringLiteral("the answer is larger than %1 bytes").arg(MaxAnswerBytes));
                return;
            }
            // The page of a refused login (to the service or the proxy) is no answer; Qt ends
            // such a reply with its own error.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 401 || status == 407)
                continue;
            try {
                consume(piece);
            } catch (...) {
                consumerError = std::current_exception();
                fail(QStringLiteral("the answer cannot be read"));
                return;
            }
        }
    };

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop,
                     [&] { fail(QStringLiteral("no whole answer within %1 ms").arg(deadlineMs)); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readArrived);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // Qt passes the limit on to its network thread only once the answer has begun there.
        reply->setReadBufferSize(ReadBufferBytes);
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxAnswerBytes)
            fail(QStringLiteral("the answer announces more than %1 bytes").arg(MaxAnswerBytes));
    });
    deadline.start(deadlineMs);
    if (!reply->isFinished())
        loop.exec();
    if (failure.isEmpty())
        readArrived();   // what came with the end

    if (consumerError)
        std::rethrow_exception(consumerError);
    if (!failure.isEmpty())
        throw Error(failure);
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
}

#include "moc_SoapThread.cpp"
