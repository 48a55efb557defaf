#pragma once

#include <QString>
#include <QStringList>
#include <QWebEnginePage>

#include <functional>

// The page behind every browser of the client that shows the service's pages. Script errors
// are ignored silently (the script goes on, nothing is shown), and each navigation is shown
// to a filter before it happens, with its target address, so that the owner can cancel it
// and act instead (the service's signal links).
//
// The engine normalises addresses before they reach the filter: schemes are lower-cased and
// the part after "scheme://" is read as a host name ("openbz://15/" would turn into
// "openbz://0.0.0.15/"). So links to a signal scheme are taken from the page's own anchors
// and image-map areas as they are written: a small script in an isolated world cancels the
// click and hands the written address over. Navigations that a page script starts reach the filter in the
// engine's form.
//
// The boxes that a page opens (alert, confirm, prompt) are the client's own: captioned with the
// application's title, the page's text shown as written (never as markup), cut to a message
// box's length and broken into a few lines of bounded width, so that no page text, however
// long, lays out a box larger than the screen.
class ServiceWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // Returns true to cancel the navigation to the address.
    using NavigationFilter = std::function<bool(const QString &address)>;

    explicit ServiceWebPage(QObject *parent = nullptr);

    void setNavigationFilter(NavigationFilter filter);

    // Every scheme whose links the client's browsers intercept (lower case): the login
    // dialog's own and those registered by the windows above.
    static QStringList signalSchemes();
    // Makes the engine pass navigations to the signal schemes, the given ones added, to the
    // pages; must run before the application object exists.
    static void registerSignalSchemes(const QStringList &schemes = {});

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

private:
    void installSignalSchemeHandlers();
    void installLinkScript();
    bool signalScheme(const QString &scheme) const;
    QWidget *boxOwner() const;

    NavigationFilter m_filter;
    QString m_token;   // marks the link script's messages, unknown to the page's own scripts
};
