// The modal browser window on real pages of the demo service.

#include "desktop/ServiceWebPage.h"
#include "desktop/WebFormUnit.h"
#include "desktop/WindowOwners.h"

#include "support/DemoService.h"
#include "support/MessageBoxAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

// Each test opens a TWebForm on a page of the one DemoService started in initTestCase. It drives
// the page with JavaScript and watches the window, its URL and the message boxes that
// MessageBoxAnswers records.
class TestWebForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalLinkClosesWindow_data();
    void signalLinkClosesWindow();
    void otherLinksNavigate();
    void escapeCloses();
    void pageBoxesCarryTheApplicationTitle_data();
    void pageBoxesCarryTheApplicationTitle();
    void longPromptIsBounded();

private:
    // Shows the window on the page and waits until it has loaded.
    bool open(TWebForm &form, const QString &path);
    bool nextPageLoadsInTheWindow(TWebForm &form);

    std::unique_ptr<DemoService> m_demo;
    // This counter makes each URL used by nextPageLoadsInTheWindow distinct, so a wait for that
    // URL cannot be met by a page loaded earlier.
    int m_pages = 0;
};

void TestWebForm::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
}

bool TestWebForm::open(TWebForm &form, const QString &path)
{
    // The spy is attached before Navigate so that even a quick load is caught. The first argument
    // of the first emission is loadFinished's success flag.
    QSignalSpy loaded(form.WebBrowser, &QWebEngineView::loadFinished);
    form.Navigate(m_demo->baseUrl() + path);
    form.show();
    // This returns false if no load finishes within 20 seconds, and also when the load itself
    // failed.
    return loaded.wait(20000) && loaded.first().first().toBool();
}

void TestWebForm::signalLinkClosesWindow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    // Each row fills in and submits a form of the demo service. The page then raises the message
    // in the last column and follows a signal link, which must close the window.
    QTest::newRow("sign-up") << QStringLiteral("/member/reg_mobi.php")
                             << QStringLiteral("document.getElementById('username').value = 'webuser';"
                                               "document.getElementById('password').value = 'pw';"
                                               "document.getElementById('mobile').value = '13900000000';"
                                               "document.getElementById('submit').click();")
                             << QStringLiteral("注册成功,请登录");
    QTest::newRow("password recovery") << QStringLiteral("/member/reg_mobi_getpwd.php")
                                       << QStringLiteral("document.getElementById('username').value = 'demo';"
                                                         "document.getElementById('mobile').value = '13900000000';"
                                                         "document.getElementById('submit').click();")
                                       << QStringLiteral("注册成功,请登录");
    QTest::newRow("profile") << QStringLiteral("/member/edit_info.php")
                             << QStringLiteral("document.getElementById('username').value = 'demo';"
                                               "document.getElementById('password').value = 'stock888';"
                                               "document.getElementById('submit').click();")
                             << QStringLiteral("资料修改成功");
}

void TestWebForm::signalLinkClosesWindow()
{
    QFETCH(QString, path);
    QFETCH(QString, script);
    QFETCH(QString, message);
    TWebForm form;
    QVERIFY(open(form, path));
    // The answerer is created only after the page has loaded, so it records just the boxes raised
    // after the submit.
    MessageBoxAnswers answerer;
    form.WebBrowser->page()->runJavaScript(script);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 20000);
    QCOMPARE(answerer.texts(), QStringList{message});
    QCOMPARE(form.WebBrowser->url().path(), path);   // the signal link itself was not loaded
}

void TestWebForm::otherLinksNavigate()
{
    TWebForm form;
    // Hiding the scroll bars switches off the view's ShowScrollBars setting, which is checked
    // before any page loads.
    form.SetScrollBarsHidden(true);
    QVERIFY(!form.WebBrowser->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
    QVERIFY(open(form, QStringLiteral("/member/reg_mobi.php")));
    MessageBoxAnswers answerer;
    // A wrong entry stays on the service's own page.
    QSignalSpy loaded(form.WebBrowser, &QWebEngineView::loadFinished);
    form.WebBrowser->page()->runJavaScript(QStringLiteral("document.getElementById('submit').click();"));
    // The test waits for the page loaded by the submit before starting the next navigation, so the
    // two loads are not confused.
    QVERIFY(loaded.wait(20000));
    QVERIFY(nextPageLoadsInTheWindow(form));
    QVERIFY(answerer.texts().isEmpty());
    // A signal link with another path is none of the window's business either.
    form.WebBrowser->page()->runJavaScript(QStringLiteral("window.location.href = 'Plindor://regok/more';"));
    QVERIFY(nextPageLoadsInTheWindow(form));
    QVERIFY(answerer.texts().isEmpty());
}

// Navigations are handled in order: a page loaded in the window after a link shows that the
// link neither closed it nor asked anything.
bool TestWebForm::nextPageLoadsInTheWindow(TWebForm &form)
{
    // For example, the first call navigates to ...?next=1 and the second to ...?next=2.
    const QUrl next(m_demo->baseUrl() + QStringLiteral("/member/reg_mobi_getpwd.php?next=") + QString::number(++m_pages));
    QSignalSpy loaded(form.WebBrowser, &QWebEngineView::loadFinished);
    form.WebBrowser->page()->runJavaScript(QStringLiteral("window.location.href = '%1';").arg(next.toString()));
    // Both conditions are needed: the URL can change before the page finishes loading. Only after
    // that must the window still be visible.
    return QTest::qWaitFor([&] { return form.WebBrowser->url() == next && !loaded.isEmpty(); }, 20000)
        && form.isVisible();
}

void TestWebForm::escapeCloses()
{
    TWebForm form;
    QVERIFY(open(form, QStringLiteral("/member/reg_mobi.php")));
    // The form is activated and the view focused so that the key goes to whatever widget inside
    // the view holds focus. The view itself is the fallback when no focus widget exists.
    QApplication::setActiveWindow(&form);
    form.WebBrowser->setFocus();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.WebBrowser;
    QTest::keyClick(target, Qt::Key_Escape);
    // QTRY_VERIFY keeps processing events up to its default timeout, which gives the Escape
    // handling time to hide the window.
    QTRY_VERIFY(!form.isVisible());
}

void TestWebForm::pageBoxesCarryTheApplicationTitle_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QVariant>("result");
    // The alert script ends with the expression 'shown', so its result proves the alert returned.
    // For confirm, the result is true after Ok and false after Cancel.
    QTest::newRow("alert") << QStringLiteral("alert('请填写<b>用户名</b>'); 'shown'") << int(QMessageBox::Ok)
                           << QVariant(QStringLiteral("shown"));
    QTest::newRow("confirm, 确定") << QStringLiteral("confirm('请填写<b>用户名</b>')") << int(QMessageBox::Ok)
                                 << QVariant(true);
    QTest::newRow("confirm, 取消") << QStringLiteral("confirm('请填写<b>用户名</b>')") << int(QMessageBox::Cancel)
                                 << QVariant(false);
}

void TestWebForm::pageBoxesCarryTheApplicationTitle()
{
    QFETCH(QString, script);
    QFETCH(int, answer);
    QFETCH(QVariant, result);
    const QString caption = QStringLiteral("Quorvane证券决策系统 大众版 2.15");
    // The title is set before the form is created, and every box the page raises must use it as
    // its window title.
    setApplicationTitle(caption);
    TWebForm form;
    QVERIFY(open(form, QStringLiteral("/member/reg_mobi.php")));

    MessageBoxAnswers answerer({answer});
    QVariant returned;
    bool done = false;
    form.WebBrowser->page()->runJavaScript(script, [&](const QVariant &value) {
        returned = value;
        done = true;
    });
    // runJavaScript is asynchronous; its callback sets done only once the box has been answered
    // and the script has finished.
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QCOMPARE(answerer.titles(), QStringList{caption});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("请填写<b>用户名</b>")});
    // In every row, including the confirm rows, the first button's text must contain 确定.
    QVERIFY(answerer.buttonTexts().value(0).contains(QStringLiteral("确定")));
    QCOMPARE(returned, result);
}

// A page's prompt with a long text: the dialog shows at most a message box's 1,000 characters,
// as plain text wrapped into lines, and stays within the screen.
void TestWebForm::longPromptIsBounded()
{
    TWebForm form;
    QVERIFY(open(form, QStringLiteral("/member/reg_mobi.php")));
    QString shownText;
    // It starts as RichText, so the final format check fails unless a plain-text label was
    // actually found.
    Qt::TextFormat shownFormat = Qt::RichText;
    int shownWidth = 0;
    QTimer answer;
    // Every 10 ms the timer checks for the prompt's input dialog as the active modal widget. Once
    // found, it stops and takes the longest label text, that label's format and the dialog's
    // preferred width, then rejects the dialog.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text().size() > shownText.size()) {
                shownText = label->text();
                shownFormat = label->textFormat();
            }
        }
        shownWidth = dialog->sizeHint().width();
        dialog->reject();
    });
    answer.start(10);
    bool done = false;
    // The prompt text is '<b>' followed by 100,000 copies of 'P', which tests the length bound and
    // the plain-text display together.
    form.WebBrowser->page()->runJavaScript(QStringLiteral("prompt('<b>' + 'P'.repeat(100000), 'x')"),
                                           [&](const QVariant &) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QVERIFY(shownText.startsWith(QStringLiteral("<b>PPP")));
    QVERIFY2(shownText.size() <= 1000, qPrintable(QString::number(shownText.size())));
    QCOMPARE(shownFormat, Qt::PlainText);
    QVERIFY2(shownWidth <= form.screen()->availableGeometry().width(), qPrintable(QString::number(shownWidth)));
}

int main(int argc, char *argv[])
{
    // The signal schemes of the service's home page, as the main window registers them.
    ServiceWebPage::registerSignalSchemes({QStringLiteral("opendp"), QStringLiteral("openxg"),
        QStringLiteral("openbao"), QStringLiteral("openniugu"), QStringLiteral("openzanji"),
        QStringLiteral("openbz"), QStringLiteral("openzd")});
    QApplication app(argc, argv);
    TestWebForm test;
    // qExec runs each private slot of the test object, with the command-line arguments selecting
    // and configuring the tests.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WebForm.moc"
