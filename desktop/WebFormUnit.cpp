#include "WebFormUnit.h"

#include "ServiceWebPage.h"

#include "desktop/MessageBox.h"
#include "desktop/WindowOwners.h"
#include "service/ReplyText.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

QPointer<TWebForm> WebForm;

namespace {

// The widest a page's prompt lays out its question.
constexpr int PromptTextWidth = 480;

// The engine reports schemes in lower case, links taken from the page keep them as written;
// QUrl compares schemes and hosts without regard to case, paths exactly.
const QUrl RegisteredLink(QStringLiteral("Plindor://regok/"));
const QUrl ProfileSavedLink(QStringLiteral("Plindor://modifyok/"));

// The boxes that a page of this window opens (alert, confirm, prompt) carry the application's
// title in place of the browser's own, and the client's button texts.
class TitledDialogsPage : public ServiceWebPage
{
public:
    using ServiceWebPage::ServiceWebPage;

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override
    {
        Q_UNUSED(securityOrigin)
        runBox(QMessageBox::Warning, msg, QMessageBox::Ok);
    }

    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override
    {
        Q_UNUSED(securityOrigin)
        return runBox(QMessageBox::Question, msg, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }

    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override
    {
        Q_UNUSED(securityOrigin)
        QInputDialog dialog(ownerWidget());
        dialog.setWindowTitle(applicationTitle());
        // The page's question is shown as a message box shows text: cut, plain and wrapped
        // within a width that a word without breaks cannot stretch.
        dialog.setLabelText(BoundedText(msg, MessageBox::MaxTextLength));
        if (auto *label = dialog.findChild<QLabel *>()) {
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setMaximumWidth(PromptTextWidth);
        }
        dialog.setTextValue(defaultValue);
        dialog.setOkButtonText(QStringLiteral("确定"));
        dialog.setCancelButtonText(QStringLiteral("取消"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (result)
            *result = dialog.textValue();
        return true;
    }

private:
    QWidget *ownerWidget() const { return qobject_cast<QWidget *>(parent()); }

    // The page's text is shown as it is, never as markup, in the client's one message box.
    QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const QString &text,
                                       QMessageBox::StandardButtons buttons) const
    {
        return MessageBox::ask(ownerWidget(), icon, applicationTitle(), text, buttons,
                               QMessageBox::Ok);
    }
};

} // namespace

TWebForm::TWebForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("浏览器"));
    resize(474, 486);

    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    auto *page = new TitledDialogsPage(WebBrowser);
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
