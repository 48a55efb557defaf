#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// A web page that watches every navigation before it happens: an address the test accepts is
// cancelled and reported through linkIntercepted; other addresses navigate normally. Script
// errors and console output of the pages are ignored silently.
class TSignalLinkPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using LinkTest = std::function<bool(const QUrl &url)>;

    TSignalLinkPage(LinkTest test, QObject *parent = nullptr);

signals:
    // Emitted after the navigation was cancelled, from the event loop (never inside the
    // browser's own call), so a slot may show a modal box or close the window.
    void linkIntercepted(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    LinkTest m_test;
};
