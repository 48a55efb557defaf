#include "SoapThread.h"

#include "ServiceDescription.h"
#include "SoapEnvelope.h"
#include "appserver.h"
#include "platform/Error.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>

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

// The system's own limit for a transfer that makes no progress, for the description.
constexpr int DescriptionTimeoutMs = 60000;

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
        },
        Qt::QueuedConnection);
}

void TSoapThread::waitForRequest() const
{
    std::shared_ptr<TSoapRequest> current;
    {
        const QMutexLocker locker(&m_currentLock);
        current = m_current;
    }
    if (current)
        current->waitForEnd();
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
            m_manager->setProxyFactory(new SystemProxyFactory);
            QNetworkRequest get{QUrl(request.DescriptionUrl)};
            get.setTransferTimeout(DescriptionTimeoutMs);
            description = TServiceDescription::parse(fetch(get, nullptr));
            TServiceDescription::keep(request.DescriptionUrl, description);
        }

        useProxy(request.Proxy);
        QNetworkRequest post(description.endpoint());
        post.setTransferTimeout(TimeoutMs);
        post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        post.setRawHeader("SOAPAction", '"' + description.soapAction(operation->name).toUtf8() + '"');
        const QByteArray envelope = SoapEnvelope::request(
            operation->name, description.bodyNamespace(operation->name), operation->parameters, values);
        return SoapEnvelope::result(fetch(post, &envelope));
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
    if (proxy.ProxyEnabled)
        m_manager->setProxy(requestProxy(proxy));
    else
        m_manager->setProxyFactory(new SystemProxyFactory);
}

QByteArray TSoapThread::fetch(const QNetworkRequest &request, const QByteArray *postBody)
{
    if (m_running && m_running->isAborted())
        throw Error(QStringLiteral("the request was aborted"));
    QNetworkReply *reply = postBody ? m_manager->post(request, *postBody) : m_manager->get(request);
    const std::unique_ptr<QNetworkReply> owner(reply);
    m_transfer = reply;
    const auto forget = qScopeGuard([this] { m_transfer = nullptr; });
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    auto limit = [&](qint64 size) {
        if (size > MaxReplyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        limit(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) { limit(std::max(received, total)); });
    if (!reply->isFinished())
        loop.exec();

    if (tooLarge)
        throw Error(QStringLiteral("the answer is larger than %1 bytes").arg(MaxReplyBytes));
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
    return reply->readAll();
}

#include "moc_SoapThread.cpp"
