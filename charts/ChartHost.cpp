#include "ChartHost.h"

namespace {

IChartHost *&registeredHost()
{
    static IChartHost *host = nullptr;
    return host;
}

} // namespace

void setChartHost(IChartHost *host)
{
    registeredHost() = host;
}

IChartHost *chartHost()
{
    return registeredHost();
}

GaugeRun::GaugeRun()
    : m_host(chartHost())
{
    if (m_host)
        m_host->beginGauge();
}

GaugeRun::~GaugeRun()
{
    // The host that was started is the one stopped, even if another registered meanwhile.
    if (m_host && m_host == chartHost())
        m_host->endGauge();
}
