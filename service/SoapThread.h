#pragma once

#include "ShareUnit.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class QNetworkAccessManager;
class QNetworkRequest;

// One service request on a worker thread of its own: reads the service description (kept for
// the run), sends the operation's SOAP request with its own HTTP client, the proxy settings
// of SysInfo and 30000 ms time-outs, and keeps the result text. Any failure leaves the reply
// empty. The worker touches nothing of the main thread: the parameters, the proxy settings
// and the description address are copied when the object is made.
class TSoapThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 30000;
    // A longer answer counts as a failure, so that a broken server cannot exhaust memory.
    static constexpr qint64 MaxReplyBytes = 64 * 1024 * 1024;

    TSoapThread(const QString &operation, const QStringList &params, QObject *parent = nullptr);
    // Waits until the worker has ended.
    ~TSoapThread() override;

    // The reply; read it only after the worker has ended.
    QString reply() const { return m_reply; }
    // Why the reply is empty, for diagnostics ("" when it is not).
    QString failure() const { return m_failure; }

    // Marks the request as given up. The worker does not read the mark: a given-up request
    // still runs to its end.
    void markTerminated() { m_terminated = true; }
    bool isMarkedTerminated() const { return m_terminated; }

protected:
    void run() override;

private:
    QString perform();
    QByteArray fetch(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray *postBody);

    const QString m_operation;
    const QStringList m_params;
    const QString m_descriptionUrl;
    const TSysInfo m_proxy;
    QString m_reply;
    QString m_failure;
    std::atomic_bool m_terminated = false;
};
