/*
 * Hands out request threads and takes them back. Up to MaxIdleThreads idle ones are kept for
 * reuse, and those are deleted when the application's post routines run.
 */
#include "SoapThreadPool.h"

#include "SoapThread.h"

#include <QCoreApplication>
#include <QList>

namespace {

QList<TSoapThread *> g_idle;
bool g_cleanupRegistered = false;

} // namespace

namespace SoapThreadPool {

TSoapThread *acquire()
{
    // The first acquire registers shutDown once.
    if (!g_cleanupRegistered) {
        qAddPostRoutine(shutDown);
        g_cleanupRegistered = true;
    }
    return g_idle.isEmpty() ? new TSoapThread : g_idle.takeLast();
}

void release(TSoapThread *thread)
{
    // With four already idle, a fifth released thread is deleted, not kept.
    if (g_idle.size() < MaxIdleThreads)
        g_idle.append(thread);
    else
        delete thread;
}

void shutDown()
{
    const QList<TSoapThread *> idle = std::exchange(g_idle, {});
    qDeleteAll(idle);
}

} // namespace SoapThreadPool
