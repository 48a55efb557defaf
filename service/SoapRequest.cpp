/*
 * Copies the caller's input into a request and tracks when it ends. The worker calls markEnded,
 * which wakes every thread blocked in waitForEnd; hasEnded reads the same flag under the same
 * lock.
 */
#include "SoapRequest.h"

#include "ServiceHost.h"

#include <QMutexLocker>

TSoapRequest::TSoapRequest(const QString &operation, const QStringList &params)
    : Operation(operation)
    , Params(params)
    , DescriptionUrl(serviceUrl(QStringLiteral("/member/appclient/appserver.php?wsdl")))
    , Proxy(SysInfo)
{
}

void TSoapRequest::markEnded()
{
    const QMutexLocker locker(&m_lock);
    m_ended = true;
    m_endedCondition.wakeAll();
}

bool TSoapRequest::hasEnded() const
{
    const QMutexLocker locker(&m_lock);
    return m_ended;
}

void TSoapRequest::waitForEnd() const
{
    QMutexLocker locker(&m_lock);
    // The loop checks the flag again after each wake-up, since a wait may wake spuriously.
    while (!m_ended)
        m_endedCondition.wait(&m_lock);
}
