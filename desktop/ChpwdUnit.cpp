/*
 * Lets the signed-in user change the password. The dialog builds three password edits and two
 * buttons, and trims each edit as its text changes. The confirm button checks the fields, then
 * ChangePassword asks the service through CallSoap. Only when the service answers with an OK
 * status does the dialog store the new password in UserInfo and close with Accepted. Every other
 * outcome leaves the dialog open, usually after a message box.
 */
#include "ChpwdUnit.h"
#include "desktop/WindowOwners.h"

#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"

#include "desktop/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

QPointer<TfrmChpwd> frmChpwd;

namespace {

// Message boxes go over whatever modal window is up (this dialog while it runs), and over the main
// window when none is.
QWidget *messageParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return mainFormWidget();
}

} // namespace

bool ChangePassword(const QString &userName, const QString &oldPassword, const QString &newPassword)
{
    // An empty reply is taken as the network failure. Any other reply is read as a status line
    // followed by a message line.
    const QString reply = CallSoap(QStringLiteral("changepassword"), {userName, oldPassword, newPassword});
    if (reply.isEmpty()) {
        MessageBox::warning(messageParent(), QStringLiteral("网络故障,密码修改失败,请重试!"));
        return false;
    }
    // The status and its message are all the answer holds for the user.
    const QStringList lines = SplitPlainLines(reply, 2);
    // Upper-casing makes the status match case-insensitively, so "ok" counts as OK. A status other
    // than FAIL or OK returns false without a message.
    const QString status = lines.value(0).toUpper();
    // A status without its message line changes nothing and shows nothing.
    if (lines.size() < 2)
        return false;
    if (status == QLatin1String("FAIL")) {
        MessageBox::warning(messageParent(), lines.at(1));
        return false;
    }
    if (status == QLatin1String("OK")) {
        MessageBox::information(messageParent(), lines.at(1));
        return true;
    }
    return false;
}

TfrmChpwd::TfrmChpwd(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("修改密码"));
    setFixedSize(284, 154);
    BuildLayout();
    // Centres the dialog on the primary screen's available area. Without a screen, the dialog
    // stays where the window system puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(OldPass, &QLineEdit::textChanged, this, &TfrmChpwd::OldPassChange);
    connect(NewPass, &QLineEdit::textChanged, this, &TfrmChpwd::NewPassChange);
    connect(NewPass2, &QLineEdit::textChanged, this, &TfrmChpwd::NewPass2Change);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TfrmChpwd::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TfrmChpwd::bsSkinButton2Click);
}

void TfrmChpwd::BuildLayout()
{
    const QStringList captions{QStringLiteral("旧密码："), QStringLiteral("新密码："), QStringLiteral("确认新密码：")};
    const QStringList names{QStringLiteral("OldPass"), QStringLiteral("NewPass"), QStringLiteral("NewPass2")};
    QLineEdit **edits[] = {&OldPass, &NewPass, &NewPass2};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(captions.at(i), this);
        label->setGeometry(12, 14 + i * 32, 92, 22);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(names.at(i));
        edit->setGeometry(108, 14 + i * 32, 160, 22);
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 9642; }"));
        *edits[i] = edit;
    }
    bsSkinButton1 = new QPushButton(QStringLiteral("确定"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setGeometry(60, 114, 76, 28);
    bsSkinButton1->setDefault(true);
    bsSkinButton2 = new QPushButton(QStringLiteral("取消"), this);
    bsSkinButton2->setObjectName(QStringLiteral("bsSkinButton2"));
    bsSkinButton2->setGeometry(150, 114, 76, 28);
}

void TfrmChpwd::TrimField(QLineEdit *edit)
{
    const QString trimmed = edit->text().trimmed();
    // Setting the text only when trimming changed it keeps the textChanged handler from looping.
    // Example: " abc " becomes "abc", and the re-entered call finds nothing left to trim.
    if (trimmed != edit->text())
        edit->setText(trimmed);
}

void TfrmChpwd::OldPassChange()
{
    TrimField(OldPass);
}

void TfrmChpwd::NewPassChange()
{
    TrimField(NewPass);
}

void TfrmChpwd::NewPass2Change()
{
    TrimField(NewPass2);
}

void TfrmChpwd::Refuse(const QString &message, QLineEdit *edit)
{
    MessageBox::warning(this, message);
    edit->setFocus();
}

void TfrmChpwd::bsSkinButton1Click()
{
    if (OldPass->text().isEmpty())
        return Refuse(QStringLiteral("旧密码不能为空"), OldPass);
    if (NewPass->text().isEmpty())
        return Refuse(QStringLiteral("新密码不能为空"), NewPass);
    if (NewPass2->text().isEmpty())
        return Refuse(QStringLiteral("确认新密码不能为空"), NewPass2);
    // Checks run in field order, so the first empty field gets the warning and the focus. A
    // mismatch sends the focus back to the first new-password edit.
    if (NewPass->text() != NewPass2->text())
        return Refuse(QStringLiteral("两次输入的密码不一致"), NewPass);
    if (!ChangePassword(UserInfo.UserName, OldPass->text(), NewPass->text()))
        return;
    // UserInfo changes only after the service confirmed, so a refused change keeps the old
    // password for later calls.
    UserInfo.Password = NewPass->text();
    accept();
}

void TfrmChpwd::bsSkinButton2Click()
{
    reject();
}
