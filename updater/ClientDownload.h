#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QSaveFile;

// Downloads a new client executable and puts it in the place of the installed one.
//
// The body goes into a temporary file beside the target, never into the target itself. It is
// accepted only when the answer is HTTP 200, the body is complete (the announced length, when
// one is announced, is reached) and it is an executable of this platform; it is then made
// executable and replaces the target in one atomic rename. On any failure the temporary file is
// removed and the installed client stays exactly as it was.
class ClientDownload : public QObject
{
    Q_OBJECT
public:
    explicit ClientDownload(const QString &targetPath, QObject *parent = nullptr);
    ~ClientDownload() override;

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
    bool install();
    void fail(const QString &why);
    void discardTemporary();

    QString m_targetPath;
    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;   // owned by m_manager, deleted once finished
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_head;
    qint64 m_received = 0;
    bool m_began = false;
    bool m_started = false;
    QString m_error;
};
