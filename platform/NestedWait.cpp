#include "NestedWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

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

} // namespace

bool WaitForThreadWhileEventsFlow(QThread &thread, int idleMs)
{
    QEventLoop loop;
    QTimer idleTimer;
    idleTimer.setSingleShot(true);
    bool ended = false;
    bool gaveUp = false;

    QObject::connect(&thread, &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    MainThreadActivity &activity = MainThreadActivity::instance();
    activity.beginWait(&idleTimer);
    const int depth = ++g_waitDepth;

    QObject::connect(&idleTimer, &QTimer::timeout, &loop, [&] {
        // Only the innermost wait may give up: an outer one resumes after the inner ends.
        const qint64 quiet = activity.quietMs();
        if (depth == g_waitDepth && quiet >= idleMs) {
            gaveUp = true;
            loop.quit();
            return;
        }
        idleTimer.start(depth == g_waitDepth ? int(idleMs - quiet) : idleMs);
    });
    thread.start();
    idleTimer.start(idleMs);
    loop.exec();

    --g_waitDepth;
    activity.endWait(&idleTimer);
    return ended && !gaveUp;
}
