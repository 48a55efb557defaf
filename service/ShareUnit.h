#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// The proxy settings of this run: set only by the proxy dialog, never saved.
struct TSysInfo
{
    bool ProxyEnabled = false;
    QString ProxyType;       // "Socks4" or "Socks5": only shown back by the proxy dialog
    QString ProxyHost;
    int ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
};

extern TSysInfo SysInfo;

// Owner of the busy window: the login dialog while it logs in, the main window after login.
extern QPointer<QWidget> SoapStatusOwner;

// The main window, once it exists: the busy window disables it, the code search posts its
// result to it. Set by the main window when it is created.
void setMainFormWidget(QWidget *mainForm);
QWidget *mainFormWidget();

// The one service call. Main thread only. Runs the operation on its own request thread,
// keeps the main thread's events flowing while it waits and returns the reply text; an empty
// text is the only failure signal (network error, time-out, fault, unknown operation, too
// few parameters, empty answer). params: user name and password first, then the
// operation's own parameters in the order of the interface.
QString CallSoap(const QString &operation, const QStringList &params);

// Waits for every request thread still running; the main window calls it at shut-down.
void ClearSoapThreadList();
