#pragma once

#include <QDialog>
#include <QPointer>

class QStatusBar;
class QUrl;
class QWebEngineView;

// The modal browser window of the service's sign-up, password-recovery, profile and company
// pages. The pages end it with the signal links "Plindor://regok/" (registered) and
// "Plindor://modifyok/" (profile saved); Esc closes it.
class TWebForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWebForm(QWidget *parent = nullptr);

    void Navigate(const QString &url);
    void SetScrollBarsHidden(bool hidden);

    QWebEngineView *WebBrowser = nullptr;

private:
    void WebBrowserBeforeNavigate2(const QUrl &url);
    void FormKeyPress();

    QStatusBar *StatusBar = nullptr;
    bool SignalHandled = false;
};

extern QPointer<TWebForm> WebForm;
