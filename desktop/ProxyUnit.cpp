/*
 * Edits the proxy settings held in SysInfo for this run. The constructor builds fixed-position
 * widgets, fills them from SysInfo in FormCreate, then wires 确认 to BitBtn1Click, which either
 * writes every field back to SysInfo, drops the input silently or refuses an out-of-range port.
 * The dialog closes with Accepted whenever BitBtn1Click returns true, including the silent-drop
 * case, and Cancel closes it with SysInfo untouched.
 */
#include "ProxyUnit.h"

#include "MessageBox.h"

#include "service/ShareUnit.h"
#include "service/myFun.h"

#include "platform/NumberText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Guarded pointer: it turns null by itself once the dialog it points at is deleted.
QPointer<TProxyForm> ProxyForm;

namespace {

// The edit is a child of the given parent, which owns and deletes it.
QLineEdit *makeEdit(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TProxyForm::TProxyForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("设置代理服务器"));
    setFixedSize(301, 230);
    BuildLayout();
    FormCreate();
    // accept only runs when BitBtn1Click returns true; on false the dialog stays open with the
    // focus on the port.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (BitBtn1Click())
            accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TProxyForm::BuildLayout()
{
    ProxyEnabled = new QCheckBox(QStringLiteral("使用代理"), this);
    ProxyEnabled->setObjectName(QStringLiteral("ProxyEnabled"));
    ProxyEnabled->setGeometry(16, 10, 100, 22);
    Socks5 = new QRadioButton(QStringLiteral("Socks5"), this);
    Socks5->setObjectName(QStringLiteral("Socks5"));
    Socks5->setGeometry(126, 10, 76, 22);
    // Socks5 is checked from the start; FormCreate may move the check to Socks4.
    Socks5->setChecked(true);
    Socks4 = new QRadioButton(QStringLiteral("Socks4"), this);
    Socks4->setObjectName(QStringLiteral("Socks4"));
    Socks4->setGeometry(206, 10, 76, 22);

    auto *group = new QGroupBox(QStringLiteral("参数设置"), this);
    group->setGeometry(10, 40, 281, 140);
    auto *serverLabel = new QLabel(QStringLiteral("代理服务器地址"), group);
    serverLabel->setGeometry(10, 22, 120, 20);
    ProxyServer = makeEdit(group, QStringLiteral("ProxyServer"), QRect(10, 44, 180, 22));
    auto *colon = new QLabel(QStringLiteral(":"), group);
    colon->setGeometry(194, 44, 8, 22);
    ProxyPort = makeEdit(group, QStringLiteral("ProxyPort"), QRect(204, 44, 66, 22));
    auto *userLabel = new QLabel(QStringLiteral("用户名"), group);
    userLabel->setGeometry(10, 76, 60, 22);
    ProxyUserName = makeEdit(group, QStringLiteral("ProxyUserName"), QRect(74, 76, 196, 22));
    auto *passwordLabel = new QLabel(QStringLiteral("密码"), group);
    passwordLabel->setGeometry(10, 106, 60, 22);
    ProxyPassWd = makeEdit(group, QStringLiteral("ProxyPassWd"), QRect(74, 106, 196, 22));
    // The proxy password is a secret: never shown in the clear.
    ProxyPassWd->setEchoMode(QLineEdit::Password);

    BitBtn1 = new QPushButton(QStringLiteral("确认"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(60, 190, 80, 28);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(160, 190, 80, 28);
}

void TProxyForm::FormCreate()
{
    // Only the exact text "Socks4" selects Socks4; any other stored type, an empty one included,
    // shows as Socks5.
    if (SysInfo.ProxyType == QLatin1String("Socks4"))
        Socks4->setChecked(true);
    else
        Socks5->setChecked(true);
    ProxyEnabled->setChecked(SysInfo.ProxyEnabled);
    ProxyServer->setText(SysInfo.ProxyHost);
    // The port is shown as a number, so a stored 0 appears as "0" rather than an empty field.
    ProxyPort->setText(QString::number(SysInfo.ProxyPort));
    ProxyUserName->setText(SysInfo.ProxyUser);
    ProxyPassWd->setText(SysInfo.ProxyPassword);
}

bool TProxyForm::BitBtn1Click()
{
    // Invalid input is dropped without a message; the settings keep their values.
    if (ProxyServer->text().trimmed().isEmpty() || !TFun::IsInteger(ProxyPort->text()))
        return true;
    // A number that is no port would reach the network as another port (cut to 16 bits):
    // the dialog stays open for a correction.
    const int port = NumberText::toInt32(ProxyPort->text()).value_or(0);
    if (port < MinPort || port > MaxPort) {
        MessageBox::warning(this, QStringLiteral("代理服务器端口必须是1到65535之间的数字"));
        ProxyPort->setFocus();
        return false;
    }
    // Each field is written only after both checks pass, so SysInfo never holds half of a refused
    // input.
    SysInfo.ProxyType = Socks5->isChecked() ? QStringLiteral("Socks5") : QStringLiteral("Socks4");
    SysInfo.ProxyEnabled = ProxyEnabled->isChecked();
    SysInfo.ProxyHost = ProxyServer->text();
    SysInfo.ProxyPort = port;
    SysInfo.ProxyUser = ProxyUserName->text();
    SysInfo.ProxyPassword = ProxyPassWd->text();
    return true;
}
