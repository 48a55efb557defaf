#include "SoapThread.h"

#include "ServiceDescription.h"
#include "ServiceHost.h"
#include "SoapEnvelope.h"
#include "appserver.h"
#include "platform/Error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The service description goes out with the system's own proxy settings; the request itself
// with those of the run (SysInfo).
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

// The system's own limit for a transfer that makes no progress, for the description.
constexpr int DescriptionTimeoutMs = 60000;

QNetworkProxy requestProxy(const TSysInfo &settings)
{
    if (!settings.ProxyEnabled)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, settings.ProxyHost, static_cast<quint16>(settings.ProxyPort),
                         settings.ProxyUser, settings.ProxyPassword);
}

} // namespace

TSoapThread::TSoapThread(const QString &operation, const QStringList &params, QObject *parent)
    : QThread(parent)
    , m_operation(operation)
    , m_params(params)
    , m_descriptionUrl(serviceUrl(QStringLiteral("/member/appclient/appserver.php?wsdl")))
    , m_proxy(SysInfo)
{
}

TSoapThread::~TSoapThread()
{
    wait();
}

void TSoapThread::run()
{
    if (m_operation.isEmpty())
        return;
    try {
        m_reply = perform();
    } catch (const Error &error) {
        m_reply.clear();
        m_failure = error.message();
        m_terminated = true;
    } catch (const std::exception &error) {
        m_reply.clear();
        m_failure = QString::fromLocal8Bit(error.what());
        m_terminated = true;
    }
}

QString TSoapThread::perform()
{
    const TServiceOperation *operation = FindDispatchedOperation(m_operation);
    if (!operation)
        throw Error(QStringLiteral("unknown operation ") + m_operation);
    if (m_params.size() < operation->parameters.size())
        throw Error(QStringLiteral("%1 needs %2 parameters, got %3")
                        .arg(operation->name)
                        .arg(operation->parameters.size())
                        .arg(m_params.size()));
    const QStringList values = m_params.mid(0, operation->parameters.size());

    QNetworkAccessManager manager;
    try {
        TServiceDescription description;
        if (!TServiceDescription::cached(m_descriptionUrl, description)) {
            manager.setProxyFactory(new SystemProxyFactory);
            QNetworkRequest request{QUrl(m_descriptionUrl)};
            request.setTransferTimeout(DescriptionTimeoutMs);
            description = TServiceDescription::parse(fetch(manager, request, nullptr));
            TServiceDescription::keep(m_descriptionUrl, description);
        }

        manager.setProxy(requestProxy(m_proxy));
        QNetworkRequest request(description.endpoint());
        request.setTransferTimeout(TimeoutMs);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        request.setRawHeader("SOAPAction", '"' + description.soapAction(operation->name).toUtf8() + '"');
        const QByteArray envelope =
            SoapEnvelope::request(operation->name, description.bodyNamespace(operation->name), operation->parameters,
                                  values);
        return SoapEnvelope::result(fetch(manager, request, &envelope));
    } catch (const Error &) {
        // The description may have changed (a new endpoint): read it again next time.
        TServiceDescription::forget(m_descriptionUrl);
        throw;
    }
}

QByteArray TSoapThread::fetch(QNetworkAccessManager &manager, const QNetworkRequest &request,
                              const QByteArray *postBody)
{
    QNetworkReply *reply = postBody ? manager.post(request, *postBody) : manager.get(request);
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received > MaxReplyBytes || total > MaxReplyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (!reply->isFinished())
        loop.exec();

    const std::unique_ptr<QNetworkReply> owner(reply);
    if (tooLarge)
        throw Error(QStringLiteral("the answer is larger than %1 bytes").arg(MaxReplyBytes));
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
    return reply->readAll();
}

#include "moc_SoapThread.cpp"
