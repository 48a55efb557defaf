#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

#include <QTimer>

class QNetworkReply;
class QSaveFile;

// Downloads a new client executable and puts it in the place of the installed one.
//
// The body goes into a temporary file beside the target, never into the target itself. It is
// accepted only when the answer is HTTP 200, the body is complete (the announced length, when
// one is announced, is reached) and it is an executable of this platform; it is then made
// executable and replaces the target in one atomic rename. A body announced or grown past what a
// client can be, and a transfer that stalls, are given up at once. On any failure the temporary
// file is removed and the installed client stays exactly as it was.
class ClientDownload : public QObject
{
    Q_OBJECT
public:
    // What a download may be. A body announced or grown past maxBytes is no client executable;
    // a transfer that brings fewer than minBytesPerWindow in a rateWindowMs has stalled.
    struct Limits
    {
        qint64 maxBytes = qint64(256) * 1024 * 1024;
        int rateWindowMs = 30000;
        qint64 minBytesPerWindow = 32 * 1024;
    };

    explicit ClientDownload(const QString &targetPath, QObject *parent = nullptr);
    ~ClientDownload() override;

    // Other limits than the defaults, for tests; before start().
    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // Starts the download; runs once. The outcome arrives through finished().
    void start(const QUrl &url);

    QString targetPath() const { return m_targetPath; }
    // Why the last download failed, for diagnostics (empty after a success).
    QString errorString() const { return m_error; }

signals:
    // The answer's body begins; announcedBytes is 0 when the server announces no length.
    void workBegin(qint64 announcedBytes);
    // Bytes of the body received so far.
    void work(qint64 receivedBytes);
    // installed: the new client is in place.
    void finished(bool installed);

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onReplyFinished();
    void checkRate();
    // Ends the transfer as failed; the outcome is reported once the reply has finished.
    void abortWith(const QString &why);
    bool install();
    void fail(const QString &why);
    void discardTemporary();

    QString m_targetPath;
    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;   // owned by m_manager, deleted once finished
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_head;
    qint64 m_received = 0;
    qint64 m_receivedAtWindowStart = 0;
    QTimer m_rateWindow;
    bool m_began = false;
    bool m_started = false;
    QString m_error;
    Limits m_limits;
};
