#include "IndexFeedRequest.h"

#include "IndexTicker.h"
#include "platform/AppSettings.h"
#include "platform/Gbk.h"
#include "service/ShareUnit.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

IndexFeedRequest::IndexFeedRequest(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    if (SysInfo.ProxyEnabled) {
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, SysInfo.ProxyHost,
                                          static_cast<quint16>(SysInfo.ProxyPort), SysInfo.ProxyUser,
                                          SysInfo.ProxyPassword));
    } else {
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
}

IndexFeedRequest::~IndexFeedRequest()
{
    // The owner may be half-destroyed by now: the abort of the reply must not reach it.
    if (m_reply)
        m_reply->disconnect(this);
}

void IndexFeedRequest::start()
{
    if (m_reply)
        return;
    QNetworkRequest request(QUrl(AppSettings::quoteFeedHost() + IndexTicker::feedPath(), QUrl::TolerantMode));
    request.setTransferTimeout(TimeoutMs);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &IndexFeedRequest::replyFinished);
}

void IndexFeedRequest::replyFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError;
    emit finished(ok, ok ? Gbk::decode(reply->readAll()) : QString());
}
