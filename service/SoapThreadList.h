#pragma once

#include <QList>
#include <QMutex>

class TSoapThread;

// The request threads currently running, each listed by its CallSoap from its start to its
// end. Every change is made under the list's lock.
class TSoapThreadList
{
public:
    void add(TSoapThread *thread);
    void remove(TSoapThread *thread);
    qsizetype count() const;
    // Empties the list and returns what it held.
    QList<TSoapThread *> takeAll();

private:
    mutable QMutex m_lock;
    QList<TSoapThread *> m_threads;
};

extern TSoapThreadList SoapThreadList;
