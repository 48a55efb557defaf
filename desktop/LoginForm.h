#pragma once

#include "service/LoginLog.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: restores the remembered credentials, checks once for a newer client
// (starting the updater when the service announces one), logs the user in, remembers the
// credentials as asked and refreshes old code tables. Closes with Accepted after a login.
class TLoginForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLoginForm(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void FormShow();
    bool UserNameKeyDown(int key);
    bool PasswdKeyDown(int key);
    void updateTimerTimer();
    void LoginButtonClick();
    void bsSkinButton2Click();   // "取消"
    void bsSkinButton1Click();   // "网络设置": the proxy dialog
    void Label1Click();          // "免费注册": the service's sign-up page
    void Label2Click();          // "忘记密码": the service's password page

    // The login's guarded steps after the input checks.
    void Login();
    void RefreshCodeTable(const QString &fileName, const QString &kind);
    void ShowBusy();
    void HideBusy();
    void OpenServicePage(int width, int height, const QString &caption, const QString &path);

    QLabel *Image1 = nullptr;
    QLineEdit *UserName = nullptr;
    QLineEdit *Passwd = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QCheckBox *saveuser = nullptr;
    QCheckBox *savepass = nullptr;
    QPushButton *LoginButton = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QLabel *CheckUpdateLab = nullptr;
    QTimer updateTimer;

    // Counts a handler that may wait for the service while it runs.
    class RunningHandler
    {
    public:
        explicit RunningHandler(TLoginForm *form);
        ~RunningHandler();
        RunningHandler(const RunningHandler &) = delete;
        RunningHandler &operator=(const RunningHandler &) = delete;

    private:
        TLoginForm *m_form;
    };

    // Closes the dialog with Cancel, or once the running request handler has finished.
    void CancelWhenIdle();

    TLoginLog Log;
    bool BusyShown = false;
    int HandlersRunning = 0;      // the update check or a login press waiting for the service
    bool CancelPending = false;
};

// The one login dialog of the run (see ShowLoginForm).
extern QPointer<TLoginForm> LoginForm;
