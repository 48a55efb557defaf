#include "NestedWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Notes the time of the last event the main thread handled, while at least one wait runs.
// The idle timers of the waits themselves do not count as activity.
class MainThreadActivity : public QObject
{
public:
    static MainThreadActivity &instance()
    {
        static MainThreadActivity activity;
        return activity;
    }

    void beginWait(QObject *idleTimer)
    {
        if (m_idleTimers.isEmpty())
            QCoreApplication::instance()->installEventFilter(this);
        m_idleTimers.insert(idleTimer);
        noteActivity();
    }

    void endWait(QObject *idleTimer)
    {
        m_idleTimers.remove(idleTimer);
        if (m_idleTimers.isEmpty() && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

    qint64 quietMs() const { return m_sinceLastEvent.elapsed(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_idleTimers.contains(watched))
            noteActivity();
        return QObject::eventFilter(watched, event);
    }

private:
    void noteActivity() { m_sinceLastEvent.start(); }

    QSet<QObject *> m_idleTimers;
    QElapsedTimer m_sinceLastEvent;
};

int g_waitDepth = 0;

// What the end of the work reports to; shared with the worker, so a report that comes after
// the wait has given up finds no loop and does nothing.
struct WaitState
{
    QPointer<QEventLoop> loop;
    bool ended = false;   // main thread only
};

} // namespace

bool WaitWhileEventsFlow(const std::function<void(const WorkEnded &ended)> &start, int idleMs)
{
    QEventLoop loop;
    const auto state = std::make_shared<WaitState>();
    state->loop = &loop;
    // The work starts first, so that its thread wakes while this wait gets ready: the end it
    // reports is handled only once the loop below runs.
    QCoreApplication *application = QCoreApplication::instance();
    start([state, application] {
        QMetaObject::invokeMethod(
            application,
            [state] {
                state->ended = true;
                if (state->loop)
                    state->loop->quit();
            },
            Qt::QueuedConnection);
    });

    QTimer idleTimer;
    idleTimer.setSingleShot(true);
    bool gaveUp = false;

    MainThreadActivity &activity = MainThreadActivity::instance();
    activity.beginWait(&idleTimer);
    const int depth = ++g_waitDepth;
    // The event loop level while this wait's own loop is the innermost one.
    const int ownLevel = QThread::currentThread()->loopLevel() + 1;

    QObject::connect(&idleTimer, &QTimer::timeout, &loop, [&] {
        // Only the innermost wait may give up, and only while its own loop runs: an outer wait,
        // or one whose handler has opened a loop of its own (a modal dialog, a menu), resumes
        // after the inner one ends, with a new period.
        const bool innermost = depth == g_waitDepth && QThread::currentThread()->loopLevel() == ownLevel;
        const qint64 quiet = activity.quietMs();
        if (innermost && quiet >= idleMs) {
            gaveUp = true;
            loop.quit();
            return;
        }
        idleTimer.start(innermost ? int(idleMs - quiet) : idleMs);
    });

    idleTimer.start(idleMs);
    if (!state->ended)
        loop.exec();

    --g_waitDepth;
    activity.endWait(&idleTimer);
    state->loop = nullptr;
    return state->ended && !gaveUp;
}
