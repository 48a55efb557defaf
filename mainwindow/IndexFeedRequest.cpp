/*
 * Runs one GET of the index feed at a time. start sends it and arms the deadline, and readBody
 * collects the body up to the bound. Every ending goes through end: an error, the finish, an
 * answer past the bound, an announced length past it, or the deadline. end drops the reply and the
 * body, aborts and releases the reply, and then emits finished.
 */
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
    // The proxy is read once, here: a later change to SysInfo does not reach this request object.
    if (SysInfo.ProxyEnabled) {
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, SysInfo.ProxyHost,
                                          static_cast<quint16>(SysInfo.ProxyPort), SysInfo.ProxyUser,
                                          SysInfo.ProxyPassword));
    } else {
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(TimeoutMs);
    connect(&m_deadline, &QTimer::timeout, this, &IndexFeedRequest::giveUp);
}

IndexFeedRequest::~IndexFeedRequest()
{
    // The owner may be half-destroyed by now: the abort of the reply must not reach it.
    if (m_reply)
        m_reply->disconnect(this);
}

void IndexFeedRequest::start()
{
    // A start while a request runs is ignored and does not restart the deadline.
    if (m_reply)
        return;
    m_body.clear();
    QNetworkRequest request(QUrl(AppSettings::quoteFeedHost() + IndexTicker::feedPath(), QUrl::TolerantMode));
    m_reply = m_manager->get(request);
    // Qt reads no further ahead than one answer past the bound.
    m_reply->setReadBufferSize(MaxReplyBytes + 1);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &IndexFeedRequest::checkAnnouncedLength);
    connect(m_reply, &QNetworkReply::readyRead, this, &IndexFeedRequest::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &IndexFeedRequest::replyFinished);
    m_deadline.start();
}

void IndexFeedRequest::checkAnnouncedLength()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // The answer is given up as soon as its headers announce more than the bound, before any of
    // the body is read.
    if (length.isValid() && length.toLongLong() > MaxReplyBytes)
        giveUp();
}

void IndexFeedRequest::readBody()
{
    // At most one byte past the bound is read. For example, with 8000 bytes held, at most 193 more
    // are read, so the bound shows as a size of 8193.
    m_body += m_reply->read(MaxReplyBytes + 1 - m_body.size());
    if (m_body.size() > MaxReplyBytes)
        giveUp();
}

void IndexFeedRequest::replyFinished()
{
    // An error fails the request even when part of the body has arrived.
    if (m_reply->error() != QNetworkReply::NoError) {
        end(false, {});
        return;
    }
    readBody();
    // readBody may have given up on an answer past the bound, and m_reply is then null and the
    // request already ended.
    if (m_reply)
        end(true, Gbk::decode(m_body));
}

void IndexFeedRequest::giveUp()
{
    end(false, {});
}

void IndexFeedRequest::end(bool ok, const QString &body)
{
    // Only the first ending counts, so a timeout after the finish, or a finish after a timeout,
    // emits nothing more.
    if (!m_reply)
        return;
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_body.clear();
    // Disconnecting first keeps the abort's own finished signal from reaching replyFinished again.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    // Emitted last, once the state is reset, so a handler may call start again at once.
    emit finished(ok, body);
}
