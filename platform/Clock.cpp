#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace Clock {
namespace {

// Read from the request and code search threads as well as the main thread.
QMutex g_mutex;
QDateTime g_fixed;

} // namespace

QDateTime now()
{
    {
        const QMutexLocker lock(&g_mutex);
        if (g_fixed.isValid())
            return g_fixed;
    }
    return QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime &moment)
{
    const QMutexLocker lock(&g_mutex);
    g_fixed = moment;
}

void reset()
{
    setFixed(QDateTime());
}

} // namespace Clock
