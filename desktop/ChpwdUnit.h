#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

// Changes the password on the service: true only when the service accepted the change. Shows
// the service's message (or the network failure) itself.
bool ChangePassword(const QString &userName, const QString &oldPassword, const QString &newPassword);

// The password dialog: checks the three fields, asks the service to change the password and
// closes with Accepted once it did, after putting the new password into UserInfo.
class TfrmChpwd : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChpwd(QWidget *parent = nullptr);

private:
    void BuildLayout();
    static void TrimField(QLineEdit *edit);
    void OldPassChange();
    void NewPassChange();
    void NewPass2Change();
    void bsSkinButton1Click();   // "确定": checks the three boxes and changes the password
    void bsSkinButton2Click();   // "取消"
    // Shows the warning and focuses the edit.
    void Refuse(const QString &message, QLineEdit *edit);

    QLineEdit *OldPass = nullptr;
    QLineEdit *NewPass = nullptr;
    QLineEdit *NewPass2 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
};

extern QPointer<TfrmChpwd> frmChpwd;
