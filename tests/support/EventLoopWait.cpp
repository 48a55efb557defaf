/*
 * Waits by running a nested event loop that rechecks the condition every 10 ms. It quits at the
 * first success or at the time limit, then checks once more so the result reflects the final
 * state.
 */
#include "EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

bool handlePostedEvents(int timeoutMs)
{
    bool through = false;
    QTimer::singleShot(0, [&through] { through = true; });
    return waitUntil([&through] { return through; }, timeoutMs);
}
