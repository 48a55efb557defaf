#include "LoggedInWindow.h"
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
