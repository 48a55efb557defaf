#pragma once
// Every web view of the logged-in client with a page of the demo service loaded in it (the
// 浏览器 window, the main window's home page, the forecast chart, the docked browser), and the
// script by which such a page opens its alert, confirm and prompt boxes.

#include "LoggedInWindow.h"

#include "desktop/WebFormUnit.h"
#include "mainwindow/IndexReportPage.h"
#include "mainwindow/WebFormUnit2.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStringList>
#include <QWebEngineView>

#include <memory>

class PageBoxViews
{
public:
    static QStringList names()
    {
        return {QStringLiteral("browser window"), QStringLiteral("home page"), QStringLiteral("forecast chart"),
                QStringLiteral("docked browser")};
    }

    // A page that shows the text (a script expression) in an alert, then in a confirm and a
    // prompt, and returns their answers.
    static QString boxesScript(const QString &text)
    {
        return QStringLiteral("(function () { var t = %1; alert(t); return [confirm(t), prompt(t, 'x')]; })()")
            .arg(text);
    }

    // The view, once its page has loaded; nullptr when it did not load.
    QWebEngineView *loaded(LoggedInWindow &window, const QString &name)
    {
        TMainForm &form = *window.form;
        if (name == u"home page") {
            // The home page loads at login; its overlay goes once the page is complete.
            if (!QTest::qWaitFor([&] { return !form.HomeLayer->isVisible(); }, 20000))
                return nullptr;
            return form.HomeBrowser;
        }
        QWebEngineView *browser = nullptr;
        if (name == u"browser window") {
            m_browserWindow = std::make_unique<TWebForm>(&form);
            m_browserWindow->Navigate(window.demo->baseUrl() + QStringLiteral("/member/reg_mobi.php"));
            m_browserWindow->show();
            browser = m_browserWindow->WebBrowser;
        } else if (name == u"forecast chart") {
            browser = form.IndexReport->DpBrowser;
            browser->load(QUrl(TIndexReportPage::chartPageAddress(Clock::today())));
        } else if (name == u"docked browser") {
            form.TodayNoticeProcc();
            browser = WebForm2 ? WebForm2->WebBrowser : nullptr;
        }
        if (!browser)
            return nullptr;
        QSignalSpy finished(browser, &QWebEngineView::loadFinished);
        return finished.wait(20000) && finished.first().first().toBool() ? browser : nullptr;
    }

    void close() { m_browserWindow.reset(); }

private:
    std::unique_ptr<TWebForm> m_browserWindow;
};
