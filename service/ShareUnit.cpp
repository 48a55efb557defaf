#include "ShareUnit.h"

#include "SoapThread.h"
#include "SoapThreadList.h"
#include "SoapThreadPool.h"
#include "platform/NestedWait.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>

TSysInfo SysInfo;

namespace {

int g_quietLimitMs = DefaultSoapQuietLimitMs;   // main thread only
// How often the shut-down looks whether the aborted requests have ended.
constexpr int AbortCheckMs = 5;
// Set by the shut-down: from then on nothing goes out.
bool g_shutDown = false;   // main thread only

// Keeps a request thread listed in SoapThreadList while its call waits for it.
class ListedThread
{
public:
    explicit ListedThread(TSoapThread *thread)
        : m_thread(thread)
    {
        SoapThreadList.add(m_thread);
    }
    ~ListedThread() { SoapThreadList.remove(m_thread); }
    ListedThread(const ListedThread &) = delete;
    ListedThread &operator=(const ListedThread &) = delete;

private:
    TSoapThread *m_thread;
};

} // namespace

QString CallSoap(const QString &operation, const QStringList &params)
{
    // A call that starts after the shut-down (the unwinding of an aborted one may start the
    // next request) would ask the service after the logout, and its wait would hold up the
    // end of the program.
    if (g_shutDown)
        return QString();
    try {
        const auto request = std::make_shared<TSoapRequest>(operation, params);
        TSoapThread *const thread = SoapThreadPool::acquire();
        bool completed = false;
        {
            const ListedThread listed(thread);
            completed = WaitWhileEventsFlow(
                [&](const WorkEnded &ended) { thread->perform(request, ended); }, g_quietLimitMs);
            request->markTerminated();
            // A given-up request is waited for, handling no input, until its worker has ended.
            request->waitForEnd();
        }
        SoapThreadPool::release(thread);
        return completed ? request->Reply : QString();
    } catch (...) {
        return QString();
    }
}

void SetSoapQuietLimit(int milliseconds)
{
    g_quietLimitMs = milliseconds > 0 ? milliseconds : DefaultSoapQuietLimitMs;
}

void OpenSoapThreadList()
{
    g_shutDown = false;
}

void ClearSoapThreadList()
{
    g_shutDown = true;
    // The threads belong to the calls that still wait for them further down the stack: only
    // their requests are stopped and waited for here. A request that hangs must not hold up
    // the shut-down, so each is aborted first; the windows keep painting while the aborted
    // requests wind up, but no input is handled.
    const QList<TSoapThread *> threads = SoapThreadList.takeAll();
    for (TSoapThread *thread : threads)
        thread->abortRequest();
    const auto running = [&threads] {
        return std::any_of(threads.cbegin(), threads.cend(),
                           [](const TSoapThread *thread) { return thread->isRunningRequest(); });
    };
    if (!running())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!running())
            loop.quit();
    });
    check.start(AbortCheckMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
