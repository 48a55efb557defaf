/*
 * A browser widget that fills a panel of the main window and shows service pages through
 * ServiceWebPage. openDocked deletes the window held in WebForm2 before docking a new one, so each
 * page command starts from a fresh window. showHistoryDate checks a history date against today and
 * then reloads that window with the date appended to a path.
 */
#include "WebFormUnit2.h"

#include "desktop/ServiceWebPage.h"
#include "platform/Clock.h"
#include "desktop/MessageBox.h"
#include "platform/ShortDate.h"
#include "service/ServiceHost.h"

#include <QDate>
#include <QDateEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWebEngineView>

QPointer<TWebForm2> WebForm2;

namespace {

// Puts the window into the host panel so that it fills it and follows its size.
void dockInto(QWidget *hostPanel, QWidget *window)
{
    if (!hostPanel->layout()) {
        auto *layout = new QVBoxLayout(hostPanel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    window->setParent(hostPanel);
    // Plain widget flags embed the window in the panel instead of leaving it a separate top-level
    // window.
    window->setWindowFlags(Qt::Widget);
    hostPanel->layout()->addWidget(window);
    window->show();
}

} // namespace

TWebForm2::TWebForm2(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WebForm2"));
    setWindowTitle(QStringLiteral("浏览器2"));

    WebBrowser = new QWebEngineView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setPage(new ServiceWebPage(WebBrowser));
    WebBrowser->setContextMenuPolicy(Qt::NoContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser);

    // The window sees Esc before the page does, wherever the focus is inside it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { FormKeyPress(Qt::Key_Escape); });
}

void TWebForm2::FormKeyPress(int key)
{
    if (key == Qt::Key_Escape)
        close();
}

TWebForm2 *TWebForm2::openDocked(QWidget *hostPanel, const QString &address)
{
    // On the first call the pointer is null and the delete does nothing.
    delete WebForm2.data();
    WebForm2 = new TWebForm2(hostPanel);
    dockInto(hostPanel, WebForm2);
    WebForm2->WebBrowser->load(QUrl(address));
    return WebForm2;
}

void TWebForm2::showHistoryDate(QDateEdit *edit, const QString &datedPath, bool loggedIn,
                                QWidget *messageParent)
{
    if (loggedIn && edit->date() > Clock::today()) {
        MessageBox::information(messageParent, QStringLiteral("日期输入错误"));
        // The blocker stops the reset to today from emitting the edit's change signals.
        const QSignalBlocker quiet(edit);
        edit->setDate(Clock::today());
    }
    // If no window is docked, the date check still runs but nothing loads.
    if (WebForm2)
        WebForm2->WebBrowser->load(QUrl(serviceUrl(datedPath + ShortDate::dateToStr(edit->date()))));
}
