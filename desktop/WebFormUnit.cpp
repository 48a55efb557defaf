#include "WebFormUnit.h"

#include "ServiceWebPage.h"

#include "desktop/MessageBox.h"

#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

QPointer<TWebForm> WebForm;

namespace {

// The engine reports schemes in lower case, links taken from the page keep them as written;
// QUrl compares schemes and hosts without regard to case, paths exactly.
const QUrl RegisteredLink(QStringLiteral("Plindor://regok/"));
const QUrl ProfileSavedLink(QStringLiteral("Plindor://modifyok/"));

} // namespace

TWebForm::TWebForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("浏览器"));
    resize(474, 486);

    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    auto *page = new ServiceWebPage(WebBrowser);
    page->setNavigationFilter([this](const QString &address) {
        const QUrl url(address);
        if (url != RegisteredLink && url != ProfileSavedLink)
            return false;
        // Acted upon from the event loop, outside the engine's own call.
        QTimer::singleShot(0, this, [this, url] { WebBrowserBeforeNavigate2(url); });
        return true;
    });
    WebBrowser->setPage(page);

    StatusBar = new QStatusBar(this);
    StatusBar->setFixedHeight(14);
    StatusBar->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(WebBrowser, 1);
    layout->addWidget(StatusBar);

    // Esc closes the window whatever has the focus, the page included.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TWebForm::FormKeyPress);
}

void TWebForm::Navigate(const QString &url)
{
    WebBrowser->setUrl(QUrl(url));
}

void TWebForm::SetScrollBarsHidden(bool hidden)
{
    WebBrowser->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, !hidden);
}

void TWebForm::WebBrowserBeforeNavigate2(const QUrl &url)
{
    if (SignalHandled)
        return;
    SignalHandled = true;
    if (url == RegisteredLink)
        MessageBox::information(this, QStringLiteral("注册成功,请登录"));
    else if (url == ProfileSavedLink)
        MessageBox::information(this, QStringLiteral("资料修改成功"));
    close();
}

void TWebForm::FormKeyPress()
{
    close();
}
