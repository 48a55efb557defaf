#include "LoggedInWindow.h"
#include "support/EventLoopWait.h"
#include "support/hostile/HostileCases.h"

#include <QTest>

// Every case of the hostile-answer table through the real logged-in window: the demo answers
// the case's operation with the hostile text once, the user does what sends it, and what the
// window shows must be bounded and right. Then the demo answers as usual, and the same action
// must work again.
class TestHostileAnswersInWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon()));
        m_window.answers.reset();   // each run records its own boxes
    }
    void cleanupTestCase() { m_window.stop(); }

    // A case that failed may have left the window as the hostile answer made it (a caption of
    // megabytes, a window millions of pixels wide), and every case after it would then crawl
    // through that window to its own time-out. The action is done once more with the demo's
    // own answer and the window takes its size again, so that a failing case costs its own time
    // only.
    void cleanup()
    {
        const HostileCase *which = FindHostileCase(QString::fromLocal8Bit(QTest::currentDataTag()));
        if (!QTest::currentTestFailed() || !which)
            return;
        m_window.demo->setOverride(which->operation, QString());
        run(*which->driver, {});
        // The layouts give up the size the hostile text asked for once they have run again; the
        // window system may still deliver the size the window grew to after the first resize.
        handlePostedEvents();
        for (int tries = 0; tries < 3 && m_window.form->width() > 1200; ++tries) {
            m_window.form->resize(1200, 800);
            handlePostedEvents();
        }
        QVERIFY2(m_window.form->width() <= 1200,
                 qPrintable(QStringLiteral("the window keeps %1 px of width").arg(m_window.form->width())));
    }

    void answer_data()
    {
        QTest::addColumn<QString>("name");
        for (const HostileCase &which : HostileCases())
            QTest::newRow(qPrintable(which.name)) << which.name;
    }

    void answer()
    {
        QFETCH(QString, name);
        const HostileCase *which = FindHostileCase(name);
        QVERIFY(which);
        const int sent = m_window.demo->callCount(which->operation);
        QVERIFY(m_window.demo->setOverride(which->operation, which->answer(), 1));
        const HostileSeen seen = run(*which->driver, which->boxAnswers);
        QVERIFY(m_window.demo->setOverride(which->operation, QString()));
        QVERIFY2(m_window.demo->callCount(which->operation) > sent, "the driver did not send the operation");
        const QString wrong = which->expect(seen);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The window still works.
        const QString broken = which->driver->normal(run(*which->driver, {}));
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }

private:
    HostileSeen run(const HostileDriver &driver, const QList<int> &boxAnswers)
    {
        const MessageBoxAnswers boxes(boxAnswers);
        HostileSeen seen;
        driver.run(*m_window.form, seen);
        seen.messages = boxes.texts();
        return seen;
    }

    LoggedInWindow m_window;
};

QTEST_MAIN(TestHostileAnswersInWindows)
#include "tst_HostileAnswersInWindows.moc"
