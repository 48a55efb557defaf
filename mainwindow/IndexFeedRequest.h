#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of the quote feed for the index ticker, without blocking the window: the feed's
// path on the quote feed host (settings.ini "quotefeedhost"), through the proxy of SysInfo as
// an HTTP proxy when one is enabled. The feed answers four short lines, so an answer is given
// up once it passes MaxReplyBytes, and the whole GET once TimeoutMs have passed since it began,
// however the bytes trickle in.
class IndexFeedRequest : public QObject
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 4000;
    static constexpr qint64 MaxReplyBytes = 8192;

    explicit IndexFeedRequest(QObject *parent = nullptr);
    // A request still running ends without its signal.
    ~IndexFeedRequest() override;

    void start();
    bool isRunning() const { return m_reply != nullptr; }
    const QNetworkAccessManager *manager() const { return m_manager; }

signals:
    // Once a request: ok false on any failure (no connection, proxy, error status, an answer
    // past the bound, the deadline).
    void finished(bool ok, const QString &body);

private:
    void checkAnnouncedLength();
    void readBody();
    void replyFinished();
    void giveUp();
    void end(bool ok, const QString &body);

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    QTimer m_deadline;
};
