#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QNetworkAccessManager;
#include <QNetworkReply>
class QProgressBar;
class QPushButton;

// The report download window: fetches one file over HTTP into the download folder with
// progress and cancel. The transfer goes into a temporary file beside the target, which takes
// the report's name only when the transfer has completed: a failed or cancelled download
// leaves no file under that name (a file that was there before stays as it was). Only http and
// https addresses are fetched, also after a redirect, and a transfer that brings no byte has
// failed. A file that cannot be created or written in the download folder is a failed download
// that the user is told of; the other failures end silently.
class TDownLoadForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDownLoadForm(QWidget *owner = nullptr);
    ~TDownLoadForm() override;

    QString Url;        // address to fetch
    QString FileName;   // file name under the download folder
    bool AllowClose = false;
    bool Cancelled = false;

    // Runs the download and returns when it has ended; true when the file was received
    // whole (and handed to its viewer, or the user told that none is known for its type).
    bool StartDownClick();
    void bsSkinButton1Click();   // "取消下载"

    bool isTransferring() const { return m_reply != nullptr; }

    QLabel *filenameCaption = nullptr;
    QProgressBar *Procc = nullptr;
    QPushButton *cancelButton = nullptr;

signals:
    // Bytes received so far of the announced total (-1 when unknown).
    void progressed(qint64 received, qint64 total);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    enum class Outcome
    {
        Received,   // the whole body, saved under the file's name
        Failed,     // no body: a refused address, a network failure, a cancel
        NotSaved,   // the file could not be created or written in the download folder
    };
    Outcome transfer(const QString &target);
    void applyProxy();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};

// The newest download window.
extern QPointer<TDownLoadForm> DownLoadForm;
