// The nested wait with a short idle period: what keeps it waiting, when it gives up, and waits
// inside waits.

#include "platform/NestedWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <thread>

namespace {

// Long beside the 50 ms ticks below, so that a machine busy with other work cannot stretch a
// gap between two ticks into a whole idle period.
constexpr int IdleMs = 1000;

} // namespace

class TestNestedWait : public QObject
{
    Q_OBJECT

private slots:
    void endOfWorkOnAnotherThread();
    void eventsKeepItWaiting();
    void silenceGivesUp();
    void innerWaitEndsBeforeTheOuterResumes();
    void quietLoopInsideTheWaitDoesNotGiveUp();
};

void TestNestedWait::endOfWorkOnAnotherThread()
{
    std::thread worker;
    const bool ended = WaitWhileEventsFlow([&worker](const WorkEnded &end) { worker = std::thread(end); }, IdleMs);
    worker.join();
    QVERIFY(ended);
}

void TestNestedWait::eventsKeepItWaiting()
{
    // A tick every 50 ms; the work ends at the 40th, long after one idle period.
    QTimer ticker;
    int ticks = 0;
    WorkEnded endWork;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (++ticks == 40)
            endWork();
    });
    ticker.start(50);
    const bool ended = WaitWhileEventsFlow([&endWork](const WorkEnded &end) { endWork = end; }, IdleMs);
    QVERIFY(ended);
    QCOMPARE(ticks, 40);
}

void TestNestedWait::silenceGivesUp()
{
    WorkEnded endWork;
    const bool ended = WaitWhileEventsFlow([&endWork](const WorkEnded &end) { endWork = end; }, IdleMs);
    QVERIFY(!ended);
    // The report that comes after the give-up finds nothing to end.
    endWork();
    QCoreApplication::processEvents();
}

void TestNestedWait::innerWaitEndsBeforeTheOuterResumes()
{
    QStringList order;
    WorkEnded endOuter;
    QTimer::singleShot(0, this, [&] {
        // The outer work ends at once, while this handler waits for work of its own.
        endOuter();
        QTimer ticker;
        int ticks = 0;
        WorkEnded endInner;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (++ticks == 5)
                endInner();
        });
        ticker.start(20);
        const bool inner = WaitWhileEventsFlow([&endInner](const WorkEnded &end) { endInner = end; }, IdleMs);
        order.append(inner ? QStringLiteral("inner ended") : QStringLiteral("inner gave up"));
    });
    const bool outer = WaitWhileEventsFlow([&endOuter](const WorkEnded &end) { endOuter = end; }, IdleMs);
    order.append(outer ? QStringLiteral("outer ended") : QStringLiteral("outer gave up"));
    QCOMPARE(order, (QStringList{"inner ended", "outer ended"}));
}

void TestNestedWait::quietLoopInsideTheWaitDoesNotGiveUp()
{
    // A handler opens a loop of its own (as a modal box does) that sees no event for three idle
    // periods; the work ends when it closes.
    bool loopEnded = false;
    WorkEnded endWork;
    QTimer::singleShot(0, this, [&] {
        QEventLoop modal;
        QTimer::singleShot(3 * IdleMs, &modal, &QEventLoop::quit);
        modal.exec();
        loopEnded = true;
        endWork();
    });
    const bool ended = WaitWhileEventsFlow([&endWork](const WorkEnded &end) { endWork = end; }, IdleMs);
    QVERIFY(loopEnded);
    QVERIFY(ended);
}

QTEST_GUILESS_MAIN(TestNestedWait)
#include "tst_NestedWait.moc"
