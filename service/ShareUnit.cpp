#include "ShareUnit.h"

#include "SoapThread.h"
#include "SoapThreadList.h"
#include "platform/NestedWait.h"

#include <QPointer>

#include <memory>

TSysInfo SysInfo;
QPointer<QWidget> SoapStatusOwner;

namespace {

QPointer<QWidget> g_mainForm;

// A request gives up when the main thread has seen neither its worker's end nor any event
// for this long.
constexpr int QuietLimitMs = 5000;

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

void setMainFormWidget(QWidget *mainForm)
{
    g_mainForm = mainForm;
}

QWidget *mainFormWidget()
{
    return g_mainForm;
}

QString CallSoap(const QString &operation, const QStringList &params)
{
    try {
        const auto thread = std::make_unique<TSoapThread>(operation, params);
        bool completed = false;
        {
            const ListedThread listed(thread.get());
            completed = WaitForThreadWhileEventsFlow(*thread, QuietLimitMs);
        }
        // Freeing the thread waits, handling no input, until a given-up worker has ended.
        thread->markTerminated();
        thread->wait();
        return completed ? thread->reply() : QString();
    } catch (...) {
        return QString();
    }
}

void ClearSoapThreadList()
{
    // The threads belong to the calls that still wait for them further down the stack; they
    // are only waited for here, never freed.
    const QList<TSoapThread *> threads = SoapThreadList.takeAll();
    for (TSoapThread *thread : threads)
        thread->wait();
}
