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

// The longest reply text a call hands back, in code page 936 bytes: the call's reply buffer. A
// longer reply is a failed request, as if empty.
constexpr qsizetype ReplyBufferBytes = 2'048'000;

// The one service call. Main thread only. Runs the operation on its own request thread,
// keeps the main thread's events flowing while it waits and returns the reply text; an empty
// text is the only failure signal (network error, time-out, fault, unknown operation, too
// few parameters, empty answer, a reply longer than ReplyBufferBytes). params: user name and password first, then the
// operation's own parameters in the order of the interface.
QString CallSoap(const QString &operation, const QStringList &params);

// How long a call may see neither its request's end nor any event before it gives up.
constexpr int DefaultSoapQuietLimitMs = 5000;
// Tests shorten it; a value of 0 or less puts the default back.
void SetSoapQuietLimit(int milliseconds);

// The start of a run of requests: the main window calls it when it is created. Calls go out
// from then on (and before it, for programs without that window).
void OpenSoapThreadList();
// The shut-down of the requests; the main window calls it once its logout has gone out. From
// then on until the next OpenSoapThreadList, CallSoap starts nothing and returns an empty reply
// at once. Every request still running is aborted, and waited for while the windows keep
// painting.
void ClearSoapThreadList();
