/*
 * Keeps the running request threads in one list behind one mutex. Every call takes the lock, so
 * callers on different threads each see a whole change.
 */
#include "SoapThreadList.h"

#include <QMutexLocker>

TSoapThreadList SoapThreadList;

void TSoapThreadList::add(TSoapThread *thread)
{
    const QMutexLocker locker(&m_lock);
    // Null entries are dropped on each add, so they never pile up.
    m_threads.removeAll(nullptr);
    m_threads.append(thread);
}

void TSoapThreadList::remove(TSoapThread *thread)
{
    const QMutexLocker locker(&m_lock);
    m_threads.removeAll(thread);
}

qsizetype TSoapThreadList::count() const
{
    const QMutexLocker locker(&m_lock);
    return m_threads.size();
}

QList<TSoapThread *> TSoapThreadList::takeAll()
{
    const QMutexLocker locker(&m_lock);
    // Swaps in an empty list under the lock: a thread added afterwards is not in the returned
    // list.
    return std::exchange(m_threads, {});
}
