#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of the quote feed for the index ticker, without blocking the window: the feed's
// path on the quote feed host (settings.ini "quotefeedhost"), through the proxy of SysInfo as
// an HTTP proxy when one is enabled, given up after TimeoutMs without data.
class IndexFeedRequest : public QObject
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 4000;

    explicit IndexFeedRequest(QObject *parent = nullptr);
    // A request still running ends without its signal.
    ~IndexFeedRequest() override;

    void start();
    bool isRunning() const { return m_reply != nullptr; }
    const QNetworkAccessManager *manager() const { return m_manager; }

signals:
    // Once a request: ok false on any failure (no connection, proxy, error status, time-out).
    void finished(bool ok, const QString &body);

private:
    void replyFinished();

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
};
