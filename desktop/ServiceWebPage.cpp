/*
 * Web page used by the client's service browsers. It intercepts links to a fixed set of signal
 * schemes and hands their addresses to a filter supplied by the owner, and it shows alert, confirm
 * and prompt boxes through the client's own message boxes. Scheme names live in one process-wide
 * list: registerSignalSchemes adds to it and makes the engine know each scheme, and every page,
 * when constructed, installs a refusing handler for each one and injects a script that reports
 * clicked signal links through the console, tagged with a token unique to that page.
 */
#include "ServiceWebPage.h"

#include "BoxText.h"
#include "MessageBox.h"
#include "WindowOwners.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

// Without a handler the engine drops navigations to a scheme before any page sees them;
// with this one they reach acceptNavigationRequest, and one that is let through fails.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Any request that gets this far is refused, so a signal address never loads content.
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

// Runs in an isolated world: the page's scripts see neither the token nor the listener. It
// listens last (bubbling, on the window), so a page that handles a click itself keeps it.
const char LinkScript[] = R"JS(
(function () {
    var token = %1;
    var schemes = %2;
    window.addEventListener('click', function (event) {
        if (event.defaultPrevented || event.button !== 0)
            return;
        var node = event.target;
        // Links are anchors and the areas of image maps.
        while (node && !(node.nodeType === 1 && /^(a|area)$/i.test(node.tagName) && node.hasAttribute('href')))
            node = node.parentNode;
        if (!node)
            return;
        var written = node.getAttribute('href').trim();
        var scheme = /^([A-Za-z][A-Za-z0-9+.\-]*):/.exec(written);
        if (!scheme || schemes.indexOf(scheme[1].toLowerCase()) < 0)
            return;
        event.preventDefault();
        console.log(token + written);
    }, false);
})();
)JS";

// Backslashes are escaped before quotes; the other order would double the backslash added in front
// of each quote. Example: a'b becomes 'a\'b'.
QString jsString(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + quoted + u'\'';
}

} // namespace

ServiceWebPage::ServiceWebPage(QObject *parent)
    : QWebEnginePage(parent)
    , m_token(QStringLiteral("tessival-link-%1:").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    installSignalSchemeHandlers();
    installLinkScript();
}

void ServiceWebPage::setNavigationFilter(NavigationFilter filter)
{
    m_filter = std::move(filter);
}

namespace {

QStringList &registeredSchemes()
{
    // Function-local static: created on first use and shared by every page in the process.
    static QStringList schemes{QStringLiteral("plindor")};
    return schemes;
}

} // namespace

QStringList ServiceWebPage::signalSchemes()
{
    return registeredSchemes();
}

void ServiceWebPage::registerSignalSchemes(const QStringList &schemes)
{
    // Names are stored lower-cased and added only once, so registering the same scheme twice has
    // no effect.
    for (const QString &name : schemes) {
        if (!registeredSchemes().contains(name.toLower()))
            registeredSchemes().append(name.toLower());
    }
    for (const QString &name : signalSchemes()) {
        const QByteArray scheme = name.toLatin1();
        // An unknown scheme comes back with an empty name; a scheme already known to the engine is
        // left as it is.
        if (!QWebEngineUrlScheme::schemeByName(scheme).name().isEmpty())
            continue;
        QWebEngineUrlScheme definition(scheme);
        definition.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(definition);
    }
}

void ServiceWebPage::installSignalSchemeHandlers()
{
    QWebEngineProfile *const owner = profile();
    for (const QString &name : signalSchemes()) {
        const QByteArray scheme = name.toLatin1();
        // The handler belongs to the profile, and pages sharing a profile share one handler per
        // scheme.
        if (!owner->urlSchemeHandler(scheme))
            owner->installUrlSchemeHandler(scheme, new RefusingSchemeHandler(owner));
    }
}

void ServiceWebPage::installLinkScript()
{
    QStringList quotedSchemes;
    // The scheme list is copied into the script now, so a scheme registered after this page is
    // built is not intercepted by its script.
    for (const QString &scheme : signalSchemes())
        quotedSchemes << jsString(scheme);
    QWebEngineScript script;
    script.setName(QStringLiteral("tessival-signal-links"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Injected at document creation, before the page's own scripts run, and into subframes as
    // well.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromLatin1(LinkScript)
                             .arg(jsString(m_token), u'[' + quotedSchemes.join(u',') + u']'));
    scripts().insert(script);
}

bool ServiceWebPage::signalScheme(const QString &scheme) const
{
    return signalSchemes().contains(scheme.toLower());
}

bool ServiceWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    Q_UNUSED(isMainFrame)
    const bool cancelled = m_filter && m_filter(url.toString());
    // A signal link that no test takes has nowhere to go.
    return !cancelled && !signalScheme(url.scheme());
}

void ServiceWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                              int lineNumber, const QString &sourceId)
{
    Q_UNUSED(lineNumber)
    Q_UNUSED(sourceId)
    // Everything else a page logs, script errors included, is ignored.
    if (level == InfoMessageLevel && message.startsWith(m_token) && m_filter)
        m_filter(message.mid(m_token.size()));
}

QWidget *ServiceWebPage::boxOwner() const
{
    // Null when the parent is not a widget, in which case the box opens without an owner.
    return qobject_cast<QWidget *>(parent());
}

void ServiceWebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    Q_UNUSED(securityOrigin)
    // The message box bounds the page's text as it bounds every text it shows.
    MessageBox::ask(boxOwner(), QMessageBox::Warning, applicationTitle(), msg, QMessageBox::Ok, QMessageBox::Ok);
}

bool ServiceWebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    Q_UNUSED(securityOrigin)
    return MessageBox::ask(boxOwner(), QMessageBox::Question, applicationTitle(), msg,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool ServiceWebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                      QString *result)
{
    Q_UNUSED(securityOrigin)
    QInputDialog dialog(boxOwner());
    dialog.setWindowTitle(applicationTitle());
    dialog.setLabelText(BoxText::fitted(msg, QApplication::font("QLabel")));
    // The first label found in the dialog is taken to be the prompt text.
    if (auto *label = dialog.findChild<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        // A skin's font may measure a line a little wider than the application's: it wraps.
        label->setWordWrap(true);
        label->setMaximumWidth(BoxText::LineWidth);
    }
    dialog.setTextValue(defaultValue);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The result is written only on acceptance; on cancel it is left unchanged and false is
    // returned.
    if (result)
        *result = dialog.textValue();
    return true;
}
