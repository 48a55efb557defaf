#include "MainUnit.h"

#include "ClientDownload.h"
#include "ProgressText.h"
#include "UpdaterSettings.h"
#include "UpdaterSkin.h"

#include <QAbstractButton>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <limits>

namespace {

const QString NoProgress = QStringLiteral("已完成: 0%");

#if defined(Q_OS_WIN)
const QString ClientExecutable = QStringLiteral("Tessival.exe");
#else
const QString ClientExecutable = QStringLiteral("Tessival");
#endif

// The gauge holds an int; very long downloads are shown on a scale of their own.
int gaugeUnits(qint64 bytes, qint64 announcedBytes)
{
    constexpr qint64 Limit = std::numeric_limits<int>::max();
    if (announcedBytes <= Limit)
        return static_cast<int>(qMin(bytes, Limit));
    return static_cast<int>(double(bytes) / double(announcedBytes) * double(Limit));
}

} // namespace

TMainForm::TMainForm(const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
    , m_programFolder(programFolder)
{
    setClientStarter({});
    buildWindow();

    Timer1.setInterval(1000);
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);  // never earlier than the second the window waits
    connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    IdHTTP1 = new ClientDownload(targetPath(), this);
    connect(IdHTTP1, &ClientDownload::workBegin, this, &TMainForm::IdHTTP1WorkBegin);
    connect(IdHTTP1, &ClientDownload::work, this, &TMainForm::IdHTTP1Work);
    connect(IdHTTP1, &ClientDownload::finished, this, &TMainForm::downloadFinished);
}

TMainForm::~TMainForm() = default;

QString TMainForm::targetPath() const
{
    return QDir(m_programFolder).filePath(ClientExecutable);
}

void TMainForm::buildWindow()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("自动升级"));
    setFixedSize(308, 117);
    setStyleSheet(updaterStyleSheet());
    setAttribute(Qt::WA_StyledBackground);

    Label1 = new QLabel(QStringLiteral("下载升级文件"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 14, 276, 18);

    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setGeometry(16, 44, 276, 18);
    Pb->setRange(0, 100);
    Pb->setValue(1);
    Pb->setTextVisible(false);

    Label2 = new QLabel(NoProgress, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 76, 276, 18);

    StartButton = new QPushButton(QStringLiteral("下载升级文件"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setVisible(false);
    connect(StartButton, &QPushButton::clicked, this, &TMainForm::StartButtonClick);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show is the window coming back from the task bar, not its opening.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    Timer1.start();
}

void TMainForm::Timer1Timer()
{
    Timer1.stop();
    StartButton->click();
}

void TMainForm::StartButtonClick()
{
    // ClientDownload runs once; a second click does nothing.
    IdHTTP1->start(UpdaterSettings::downloadUrl(m_programFolder));
}

void TMainForm::IdHTTP1WorkBegin(qint64 announcedBytes)
{
    m_announcedBytes = announcedBytes;
    // Without an announced length the gauge shows a busy indicator.
    Pb->setRange(0, announcedBytes > 0 ? gaugeUnits(announcedBytes, announcedBytes) : 0);
    Pb->setValue(0);
}

void TMainForm::IdHTTP1Work(qint64 receivedBytes)
{
    if (m_announcedBytes > 0)
        Pb->setValue(qMin(gaugeUnits(receivedBytes, m_announcedBytes), Pb->maximum()));
    Label2->setText(progressText(receivedBytes, m_announcedBytes));
}

// The skinned message box's warning: its own title and one OK button, in the user's language.
void TMainForm::showFailure()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("升级失败,请重新运行程序"),
                    QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

void TMainForm::setClientStarter(ClientStarter starter)
{
    m_startClient = starter ? std::move(starter) : ClientStarter([](const QString &program) {
        return QProcess::startDetached(program, {});
    });
}

void TMainForm::setDownloadLimits(const ClientDownload::Limits &limits)
{
    IdHTTP1->setLimits(limits);
}

void TMainForm::downloadFinished(bool installed)
{
    if (!installed) {
        qWarning().noquote() << "update:" << IdHTTP1->errorString();
        // Nothing of a failed transfer is kept, so the progress must not read as complete.
        Pb->setRange(0, 100);
        Pb->setValue(0);
        Label2->setText(NoProgress);
        showFailure();
        return;
    }
    // Whether the client starts is not checked: it is in place, and the user can start it.
    m_startClient(targetPath());
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
