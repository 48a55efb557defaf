#include "DownLoadFileUnit.h"

#include "ReportActions.h"
#include "ReportText.h"
#include "desktop/MessageBox.h"
#include "platform/Gbk.h"
#include "service/ShareUnit.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

QPointer<TDownLoadForm> DownLoadForm;

namespace {
const QString NotSavedMessage = QStringLiteral("无法在download文件夹中保存此文件，下载失败。");
} // namespace

TDownLoadForm::TDownLoadForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("DownLoadForm"));
    setWindowTitle(QStringLiteral("下载文件"));
    setFixedSize(375, 119);
    auto *layout = new QVBoxLayout(this);
    filenameCaption = new QLabel(QStringLiteral("下载文件："), this);
    filenameCaption->setObjectName(QStringLiteral("filenameCaption"));
    filenameCaption->setTextFormat(Qt::PlainText);   // a report's title, never markup
    layout->addWidget(filenameCaption);
    Procc = new QProgressBar(this);
    Procc->setObjectName(QStringLiteral("Procc"));
    Procc->setFixedSize(305, 20);
    Procc->setValue(0);
    layout->addWidget(Procc, 0, Qt::AlignHCenter);
    cancelButton = new QPushButton(QStringLiteral("取消下载"), this);
    cancelButton->setObjectName(QStringLiteral("bsSkinButton1"));
    connect(cancelButton, &QPushButton::clicked, this, &TDownLoadForm::bsSkinButton1Click);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);

    // A failure to create the folder shows later as a failed download.
    QDir().mkpath(downloadFolder());
}

TDownLoadForm::~TDownLoadForm()
{
    if (m_reply)
        m_reply->abort();
}

void TDownLoadForm::applyProxy()
{
    if (!SysInfo.ProxyEnabled) {
        m_network->setProxy(QNetworkProxy::NoProxy);
        return;
    }
    m_network->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, SysInfo.ProxyHost,
                                      static_cast<quint16>(SysInfo.ProxyPort), SysInfo.ProxyUser, SysInfo.ProxyPassword));
}

bool TDownLoadForm::StartDownClick()
{
    FileName = downloadFileName(FileName);
    filenameCaption->setText(QStringLiteral("下载文件：") + Gbk::leftBytes(FileName, 40));
    bool received = false;
    if (!FileName.isEmpty() && !Url.isEmpty()) {
        applyProxy();
        const QString target = downloadFolder() + FileName;
        const Outcome outcome = transfer(target);
        received = outcome == Outcome::Received;
        if (outcome == Outcome::NotSaved)
            MessageBox::warning(parentWidget(), NotSavedMessage);
        else if (received && !Cancelled)
            startViewer(target);
    }
    AllowClose = true;
    close();
    return received && !Cancelled;
}

namespace {

// The transfer is an HTTP GET: any other scheme (a local file, a data address) is no download.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

TDownLoadForm::Outcome TDownLoadForm::transfer(const QString &target)
{
    const QUrl url(Url);
    if (!isWebAddress(url))
        return Outcome::Failed;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::NotSaved;

    QNetworkRequest request{url};
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    QNetworkReply *reply = m_reply;
    qint64 written = 0;
    bool writeFailed = false;
    const auto take = [&file, &written, &writeFailed](const QByteArray &chunk) {
        if (file.write(chunk) == chunk.size())
            written += chunk.size();
        else
            writeFailed = true;
    };
    {
        // The handlers reach this function's locals, so they live only as long as this scope:
        // a reply may still signal after the function has returned (one that ends at once
        // queues its signals).
        QObject scope;
        connect(reply, &QNetworkReply::readyRead, &scope, [reply, &take] { take(reply->readAll()); });
        connect(reply, &QNetworkReply::downloadProgress, &scope, [this](qint64 received, qint64 total) {
            if (total > 0)
                Procc->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
            Procc->setValue(static_cast<int>(qMin<qint64>(received, Procc->maximum())));
            emit progressed(received, total);
        });
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
    }
    const bool ended = reply->isFinished();
    if (!ended) {
        // The wait ended before the transfer did (the application is quitting): what has
        // arrived is not the whole report.
        reply->abort();
    }

    take(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect is followed only to a web address; an empty body is no report.
    const bool complete = ended && reply->error() == QNetworkReply::NoError && status < 400
        && isWebAddress(reply->url()) && written > 0 && !writeFailed && !Cancelled;
    m_reply = nullptr;
    reply->deleteLater();
    if (!complete) {
        file.cancelWriting();
        return writeFailed ? Outcome::NotSaved : Outcome::Failed;
    }
    // The file takes its name only here, so a name the folder refuses shows now.
    return file.commit() ? Outcome::Received : Outcome::NotSaved;
}

void TDownLoadForm::bsSkinButton1Click()
{
    if (m_reply) {
        Cancelled = true;
        m_reply->abort();
    }
    AllowClose = true;
    close();
}

void TDownLoadForm::closeEvent(QCloseEvent *event)
{
    // While a download runs the window refuses to close.
    if (!AllowClose) {
        event->ignore();
        return;
    }
    if (m_reply) {
        Cancelled = true;
        m_reply->abort();
    }
    QDialog::closeEvent(event);
}

void TDownLoadForm::reject()
{
    // Esc closes only under the same rule as the close button.
    if (AllowClose)
        QDialog::reject();
}
