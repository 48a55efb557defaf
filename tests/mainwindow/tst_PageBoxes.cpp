// The boxes that the service's pages open (alert, confirm, prompt) in every web view of the
// client, after a real login: one caption, plain text, cut, and within the screen whatever the
// page hands them.

#include "PageBoxViews.h"

#include "desktop/MessageBox.h"
#include "desktop/ServiceWebPage.h"
#include "desktop/WindowOwners.h"
#include "mainwindow/HomeLinks.h"
#include "support/PageBoxRecorder.h"

#include <QApplication>
#include <QTest>
#include <QWebEnginePage>

class PageBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void boxesAreBoundedInEveryView_data();
    void boxesAreBoundedInEveryView();

private:
    LoggedInWindow m_window;
    PageBoxViews m_views;
};

void PageBoxesTest::initTestCase()
{
    QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon()));
    QVERIFY(!applicationTitle().isEmpty());
    // The boxes open on screen from here on: their size is the point.
    m_window.answers.reset();
}

void PageBoxesTest::cleanupTestCase()
{
    m_views.close();
    m_window.stop();
}

void PageBoxesTest::boxesAreBoundedInEveryView_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("text");   // a script expression of about 2 MB of text

    for (const QString &view : PageBoxViews::names()) {
        QTest::addRow("%s, one word", qPrintable(view)) << view << QStringLiteral("'<b>' + 'P'.repeat(2000000)");
        QTest::addRow("%s, short lines", qPrintable(view))
            << view << QStringLiteral("'<b>' + '行\\n'.repeat(1000000)");
    }
}

void PageBoxesTest::boxesAreBoundedInEveryView()
{
    QFETCH(QString, view);
    QFETCH(QString, text);
    QWebEngineView *browser = m_views.loaded(m_window, view);
    QVERIFY(browser);

    PageBoxRecorder recorder;
    QVariant answered;
    bool done = false;
    browser->page()->runJavaScript(PageBoxViews::boxesScript(text), [&](const QVariant &value) {
        answered = value;
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 120000);

    const QList<PageBoxRecorder::Box> boxes = recorder.boxes();
    QCOMPARE(boxes.size(), 3);
    const QStringList kinds{QStringLiteral("alert"), QStringLiteral("confirm"), QStringLiteral("prompt")};
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const PageBoxRecorder::Box &box = boxes.at(i);
        const QByteArray what = kinds.at(i).toUtf8();
        QVERIFY2(box.title == applicationTitle(), what + ": " + box.title.toUtf8());
        QVERIFY2(box.format == Qt::PlainText, what);
        QVERIFY2(box.text.startsWith(QStringLiteral("<b>")), what + ": " + box.text.left(20).toUtf8());
        QVERIFY2(box.text.size() <= MessageBox::MaxTextLength, what + ": " + QByteArray::number(box.text.size()));
        QVERIFY2(box.available.contains(box.geometry),
                 what + QStringLiteral(": %1x%2 at %3,%4 on %5x%6")
                            .arg(box.geometry.width()).arg(box.geometry.height())
                            .arg(box.geometry.x()).arg(box.geometry.y())
                            .arg(box.available.width()).arg(box.available.height()).toUtf8());
    }
    // Both boxes that answer were cancelled.
    QCOMPARE(answered.toList(), (QVariantList{false, QVariant()}));
}

int main(int argc, char *argv[])
{
    ServiceWebPage::registerSignalSchemes(HomeLinks::schemes());
    QApplication app(argc, argv);
    PageBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PageBoxes.moc"
