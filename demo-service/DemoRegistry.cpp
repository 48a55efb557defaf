/*
 * Keeps one process-wide table of SOAP handlers by operation name and page handlers by path.
 * Registrations insert into these hashes, and lookups return pointers into them, or null when
 * nothing matches.
 */
#include "DemoRegistry.h"

DemoRegistry &DemoRegistry::instance()
{
    static DemoRegistry registry;
    return registry;
}

void DemoRegistry::addOperation(const QString &name, SoapHandler handler)
{
    // Adding a name that is already present replaces its earlier handler.
    m_operations.insert(name, std::move(handler));
}

void DemoRegistry::addPage(const QString &path, PageHandler handler)
{
    m_pages.insert(path, std::move(handler));
}

const SoapHandler *DemoRegistry::operation(const QString &name) const
{
    // The pointer points into the hash, so a later add can invalidate it.
    const auto it = m_operations.constFind(name);
    return it == m_operations.constEnd() ? nullptr : &it.value();
}

const PageHandler *DemoRegistry::page(const QString &path) const
{
    // An exact key wins over any prefix key, even a longer one.
    const auto exact = m_pages.constFind(path);
    if (exact != m_pages.constEnd())
        return &exact.value();
    const PageHandler *best = nullptr;
    qsizetype bestLength = -1;
    for (auto it = m_pages.constBegin(); it != m_pages.constEnd(); ++it) {
        QString prefix = it.key();
        if (!(prefix.endsWith(u'/') || prefix.endsWith(u'*')))
            continue;
        if (prefix.endsWith(u'*'))
            prefix.chop(1);
        if (path.startsWith(prefix) && prefix.size() > bestLength) {
            best = &it.value();
            bestLength = prefix.size();
        }
    }
    return best;
}
