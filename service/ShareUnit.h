#pragma once

#include <QString>
#include <QStringList>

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

// The one service call. Main thread only. Runs the operation on its own request thread,
// keeps the main thread's events flowing while it waits and returns the reply text; an empty
// text is the only failure signal (network error, time-out, fault, unknown operation, too
// few parameters, empty answer). params: user name and password first, then the
// operation's own parameters in the order of the interface.
QString CallSoap(const QString &operation, const QStringList &params);

// How long a call may see neither its request's end nor any event before it gives up: 5000 ms.
// Tests shorten it; a value of 0 or less puts the 5000 ms back.
void SetSoapQuietLimit(int milliseconds);

// Aborts every request still running, then waits for them to end while the windows keep
// painting; the main window calls it at shut-down.
void ClearSoapThreadList();
