#include "ShareUnit.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Read by worker threads that post to the main window, written once on the main thread.
QMutex mainFormLock;
QPointer<QWidget> mainForm;

} // namespace

void setMainFormWidget(QWidget *widget)
{
    const QMutexLocker locker(&mainFormLock);
    mainForm = widget;
}

QWidget *mainFormWidget()
{
    const QMutexLocker locker(&mainFormLock);
    return mainForm.data();
}
