/*
 * Polls every 20 ms for the active modal window that holds a "LoginButton" child, leaving message
 * boxes alone. It then cancels the dialog when no user name was given, or waits for the button to
 * be enabled, fills in name and password, and clicks it. The timer stops after either action, so
 * only one dialog is driven.
 */
#include "LoginDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

LoginDriver::LoginDriver(QString userName, QString password)
    : m_userName(std::move(userName))
    , m_password(std::move(password))
{
    connect(&m_timer, &QTimer::timeout, this, &LoginDriver::poll);
    m_timer.start(20);
}

void LoginDriver::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || qobject_cast<QMessageBox *>(dialog))
        return;
    auto *loginButton = dialog->findChild<QAbstractButton *>(QStringLiteral("LoginButton"));
    if (!loginButton)
        return;
    // This is set before the enabled check, so sawDialog() can be true even when the button never
    // became usable.
    m_sawDialog = true;
    if (m_userName.isEmpty()) {
        m_timer.stop();
        if (auto *cancel = dialog->findChild<QAbstractButton *>(QStringLiteral("bsSkinButton2")))
            cancel->click();
        return;
    }
    if (!loginButton->isEnabled())
        return;   // the update check has not finished yet
    m_timer.stop();
    dialog->findChild<QLineEdit *>(QStringLiteral("UserName"))->setText(m_userName);
    dialog->findChild<QLineEdit *>(QStringLiteral("Passwd"))->setText(m_password);
    m_clicked = true;
    loginButton->click();
}
