#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Drives the client's login dialog once it is up, for as long as it lives: waits for its login
// button to become usable after the update check, then logs in with the given account, or
// cancels when no name is given. The dialog is a real modal window with a loop of its own, so
// the driver watches for it; message boxes are left to MessageBoxAnswers.
class LoginDriver : public QObject
{
public:
    LoginDriver(QString userName, QString password);

    // The demo's own account.
    static QString demoUser() { return QStringLiteral("demo"); }
    static QString demoPassword() { return QStringLiteral("stock888"); }

    bool sawDialog() const { return m_sawDialog; }
    bool loggedIn() const { return m_clicked; }

private:
    void poll();

    QString m_userName;
    QString m_password;
    QTimer m_timer;
    bool m_sawDialog = false;
    bool m_clicked = false;
};
