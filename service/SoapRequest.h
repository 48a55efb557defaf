#pragma once

#include "ShareUnit.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>

// One service request: what the caller asked, copied when it is made so that the worker
// touches nothing of the main thread, and what came back.
class TSoapRequest
{
public:
    TSoapRequest(const QString &operation, const QStringList &params);

    const QString Operation;
    const QStringList Params;
    const QString DescriptionUrl;
    const TSysInfo Proxy;

    // Written by the worker; read it only after the request has ended.
    QString Reply;

    // Marks the request as given up. The worker does not read the mark: a given-up request
    // still runs to its end.
    void markTerminated() { m_terminated = true; }
    bool isMarkedTerminated() const { return m_terminated; }

    // Asks the worker to stop the request at once (shut-down); it then ends with an empty reply.
    void abort() { m_aborted = true; }
    bool isAborted() const { return m_aborted; }

    void markEnded();
    bool hasEnded() const;
    // Blocks, handling no events, until the worker has ended the request.
    void waitForEnd() const;

private:
    std::atomic_bool m_terminated = false;
    std::atomic_bool m_aborted = false;
    mutable QMutex m_lock;
    mutable QWaitCondition m_endedCondition;
    bool m_ended = false;
};
