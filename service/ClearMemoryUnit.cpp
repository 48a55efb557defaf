#include "ClearMemoryUnit.h"

#include "platform/WorkingSetTrim.h"

void ClearMemory()
{
    trimWorkingSet();
}

TClearMemory::TClearMemory(QObject *parent)
    : QThread(parent)
{
    // One trim a worker: it frees itself once it has run, so the starter keeps no reference.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TClearMemory::run()
{
    ClearMemory();
}
