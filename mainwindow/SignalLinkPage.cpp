/*
 * Refuses every navigation that the test accepts and reports it through linkIntercepted one
 * event-loop turn later, and passes every other navigation on to QWebEnginePage.
 */
#include "SignalLinkPage.h"

#include <QTimer>

TSignalLinkPage::TSignalLinkPage(LinkTest test, QObject *parent)
    : QWebEnginePage(parent)
    , m_test(std::move(test))
{
}

bool TSignalLinkPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_test && m_test(url)) {
        // The page is the timer's context, so the signal is dropped if the page is deleted first.
        QTimer::singleShot(0, this, [this, url] { emit linkIntercepted(url); });
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void TSignalLinkPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
    // Script errors of the service's pages are none of the user's business.
}
