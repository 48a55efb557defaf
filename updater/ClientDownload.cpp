/*
 * Streams an HTTP GET into a QSaveFile beside the target and commits it only when every check
 * passes. start() opens the save file and sends the request; onMetaDataChanged, onReadyRead and
 * onReplyFinished follow the reply's signals, while the m_rateWindow timer calls checkRate once
 * per window. Every check that gives up during the transfer goes through abortWith, which records
 * m_error and aborts the reply, so that onReplyFinished turns the reason into fail(). The outcome
 * reaches finished() either from fail() with false or, after install() succeeds, with true.
 */
#include "ClientDownload.h"

#include "ExecutableCheck.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace {

// Owner may read, write and execute; group and others may read and execute. This is set on the
// temporary file before it is committed.
constexpr QFileDevice::Permissions ExecutablePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;

// Returns the Content-Length of the reply, or -1 when the server sends none; callers read -1 as no
// announced length.
qint64 announcedLength(const QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

} // namespace

ClientDownload::ClientDownload(const QString &targetPath, QObject *parent)
    : QObject(parent)
    , m_targetPath(targetPath)
{
    // The download goes straight to the service host, whatever the system's proxy settings.
    m_manager.setProxy(QNetworkProxy::NoProxy);
    connect(&m_rateWindow, &QTimer::timeout, this, &ClientDownload::checkRate);
}

ClientDownload::~ClientDownload()
{
    // Disconnecting first keeps the finished signal raised by abort() from reaching
    // onReplyFinished while this object is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    discardTemporary();
}

void ClientDownload::start(const QUrl &url)
{
    // Any second call returns without sending anything, even after a failure, so one object
    // downloads at most once.
    if (m_started)
        return;
    m_started = true;

    // QSaveFile writes to a temporary file in the target's folder; the target itself changes only
    // on commit().
    m_file = std::make_unique<QSaveFile>(m_targetPath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString why = QStringLiteral("cannot write beside %1: %2").arg(m_targetPath, m_file->errorString());
        // Report from the event loop, as every other outcome is reported.
        QTimer::singleShot(0, this, [this, why] { fail(why); });
        return;
    }

    QNetworkRequest request(url);
    // Redirects are followed, except one that goes from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    // The body is stored as it comes, so it must come unpacked; this also keeps the announced
    // length comparable with the bytes received.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ClientDownload::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &ClientDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ClientDownload::onReplyFinished);
    // The first window starts with the request, so checkRate also catches a host that never
    // answers.
    m_rateWindow.start(m_limits.rateWindowMs);
}

void ClientDownload::onMetaDataChanged()
{
    // Headers arrive once per hop. Only the first answer that is not a 3xx redirect counts as the
    // start of the body, and m_began makes workBegin fire once.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_began || (status >= 300 && status < 400))
        return;  // a redirect is followed; its own headers announce nothing of the body
    m_began = true;
    const qint64 announced = announcedLength(m_reply);
    if (announced > m_limits.maxBytes) {
        abortWith(QStringLiteral("the service announced %1 bytes, more than a client can be").arg(announced));
        return;
    }
    // An unknown length of -1 is reported as 0, so a reply with no Content-Length gives
    // workBegin(0).
    emit workBegin(qMax<qint64>(announced, 0));
}

void ClientDownload::onReadyRead()
{
    const QByteArray chunk = m_reply->readAll();
    // After fail() or install() the save file is gone, so any late data is dropped.
    if (chunk.isEmpty() || !m_file)
        return;
    // The limit is checked before writing, so the temporary file never holds more than maxBytes.
    // With the default of 268435456 bytes, a chunk that would take m_received from 268435000 to
    // 268436000 aborts before it is written.
    if (m_received + chunk.size() > m_limits.maxBytes) {
        abortWith(QStringLiteral("the download grew past %1 bytes, more than a client can be").arg(m_limits.maxBytes));
        return;
    }
    // Only the first HeadSize bytes are kept for the executable check; with 4000 bytes held and a
    // 500-byte chunk, 96 of them are added.
    if (m_head.size() < ExecutableCheck::HeadSize)
        m_head += chunk.left(ExecutableCheck::HeadSize - m_head.size());
    if (m_file->write(chunk) != chunk.size()) {
        abortWith(QStringLiteral("cannot write the download: %1").arg(m_file->errorString()));
        return;
    }
    m_received += chunk.size();
    emit work(m_received);
}

void ClientDownload::onReplyFinished()
{
    // The timer stops first, so no stall check fires on a reply that is already done.
    m_rateWindow.stop();
    // Data still buffered when finished arrives is stored before the checks run, unless the
    // transfer was already given up.
    if (m_reply->bytesAvailable() > 0 && m_error.isEmpty())
        onReadyRead();
    // Clearing m_reply makes any later abortWith a no-op; deleteLater keeps reply usable for the
    // checks that remain in this call.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();

    // The reason recorded by abortWith is reported ahead of the network error that the abort
    // itself produces. After it come the network error, the status, the length and the file type.
    if (!m_error.isEmpty()) {
        fail(m_error);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("download failed: %1").arg(reply->errorString()));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        fail(QStringLiteral("the service answered HTTP %1").arg(status));
        return;
    }
    const qint64 announced = announcedLength(reply);
    // Only an announced length is compared; without one, any body that passes the other checks is
    // accepted.
    if (announced >= 0 && m_received != announced) {
        fail(QStringLiteral("incomplete download: %1 of %2 bytes").arg(m_received).arg(announced));
        return;
    }
    if (!ExecutableCheck::isPlatformExecutable(m_head)) {
        fail(QStringLiteral("the download is no executable of this platform"));
        return;
    }
    if (!install())
        return;
    emit finished(true);
}

// Counts the bytes of each window in turn: a host silent or trickling from the start fails at the
// end of the first window, a transfer that stalls later within two windows of the stall.
void ClientDownload::checkRate()
{
    // With the defaults, 10000 bytes in a 30000 ms window is below 32768 and aborts the transfer;
    // the baseline moves on at every tick either way.
    const qint64 inWindow = m_received - m_receivedAtWindowStart;
    m_receivedAtWindowStart = m_received;
    if (inWindow < m_limits.minBytesPerWindow)
        abortWith(QStringLiteral("the transfer stalled: %1 bytes in %2 ms").arg(inWindow).arg(m_limits.rateWindowMs));
}

void ClientDownload::abortWith(const QString &why)
{
    // Without a live reply there is nothing to abort, so calls made after the reply has finished
    // do nothing.
    if (!m_reply)
        return;
    m_rateWindow.stop();
    // The first reason wins; abort() leads on to onReplyFinished, which reports m_error through
    // fail().
    if (m_error.isEmpty())
        m_error = why;
    m_reply->abort();
}

bool ClientDownload::install()
{
    // The permissions go on the temporary file, so the target is executable the moment the rename
    // puts it in place.
    if (!m_file->setPermissions(ExecutablePermissions)) {
        fail(QStringLiteral("cannot make the download executable: %1").arg(m_file->errorString()));
        return false;
    }
    const bool committed = m_file->commit();
    // errorString is read before reset() destroys the file object.
    const QString why = m_file->errorString();
    m_file.reset();
    if (!committed) {
        fail(QStringLiteral("cannot replace %1: %2").arg(m_targetPath, why));
        return false;
    }
    return true;
}

void ClientDownload::fail(const QString &why)
{
    m_error = why;
    discardTemporary();
    emit finished(false);
}

void ClientDownload::discardTemporary()
{
    // There is nothing to discard before start() or after install().
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file.reset();  // closing a cancelled save file removes its temporary file
}
