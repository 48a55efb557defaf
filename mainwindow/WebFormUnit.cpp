/*
 * A small browser dialog that closes itself once its page reaches one of two signal links.
 * TSignalLinkPage reports those links through linkIntercepted to WebBrowserBeforeNavigate2. That
 * method tells the user that registration or a profile change succeeded and then closes the
 * dialog. Esc closes it as well.
 */
#include "WebFormUnit.h"

#include "SignalLinkPage.h"

#include "platform/MessageBox.h"

#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

QPointer<TWebForm> WebForm;

namespace {

// The engine reports schemes in lower case; QUrl compares them that way too.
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
    // The predicate names the only two links the page reports, and the page is a child of the
    // view.
    auto *page = new TSignalLinkPage([](const QUrl &url) { return url == RegisteredLink || url == ProfileSavedLink; },
                                     WebBrowser);
    WebBrowser->setPage(page);
    connect(page, &TSignalLinkPage::linkIntercepted, this, &TWebForm::WebBrowserBeforeNavigate2);

    StatusBar = new QStatusBar(this);
    // A thin bar under the page, with no size grip.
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
    // Hiding the bars turns the engine's ShowScrollBars attribute off, and showing them turns it
    // on.
    WebBrowser->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, !hidden);
}

void TWebForm::WebBrowserBeforeNavigate2(const QUrl &url)
{
    if (url == RegisteredLink)
        MessageBox::information(this, QStringLiteral("注册成功,请登录"));
    else if (url == ProfileSavedLink)
        MessageBox::information(this, QStringLiteral("资料修改成功"));
    // The window closes after any intercepted link, whether or not a message was shown.
    close();
}

void TWebForm::FormKeyPress()
{
    close();
}
