#pragma once

#include "ClientDownload.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The updater's one window: once shown, it downloads the new client executable into its
// program folder with the progress on view, starts the new client and closes; a failure shows
// a warning and leaves the window open.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    // programFolder: where the client "Tessival" and "settings.ini" lie (normally the folder of
    // the running updater).
    explicit TMainForm(const QString &programFolder, QWidget *parent = nullptr);
    ~TMainForm() override;

    QString targetPath() const;

    // How the new client is started once in place; tests put a recorder here.
    using ClientStarter = std::function<bool(const QString &program)>;
    void setClientStarter(ClientStarter starter);
    // Smaller bounds of the download than a real client needs, for tests; before the window shows.
    void setDownloadLimits(const ClientDownload::Limits &limits);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void FormShow();
    void Timer1Timer();   // a second after the window shows: starts the download
    void StartButtonClick();
    void IdHTTP1WorkBegin(qint64 announcedBytes);
    void IdHTTP1Work(qint64 receivedBytes);

private:
    void buildWindow();
    void downloadFinished(bool installed);
    void showFailure();

    QString m_programFolder;
    ClientStarter m_startClient;
    QLabel *Label1 = nullptr;
    QProgressBar *Pb = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *StartButton = nullptr;
    QTimer Timer1;
    ClientDownload *IdHTTP1 = nullptr;  // child of the window
    qint64 m_announcedBytes = 0;
};
