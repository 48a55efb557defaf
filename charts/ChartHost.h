#pragma once

#include <QString>

// What the chart windows need of the main window that docks them. The main window implements it
// and registers itself with setChartHost(); the chart windows reach it no other way, so this
// library never depends on the main window's.
class IChartHost
{
public:
    virtual ~IChartHost() = default;

    // The network gauge StatusProcc: it animates from the first begin to the matching end, so
    // that calls nested by a wait keep it running until the outermost one ends.
    virtual void beginGauge() = 0;
    virtual void endGauge() = 0;

    // Shows the report page and lists the reports of a stock code (six digits, no market).
    virtual void searchReportsOfStock(const QString &code) = 0;
};

// The registered host, or nullptr (in tests that dock a chart window themselves).
void setChartHost(IChartHost *host);
IChartHost *chartHost();

// Runs the gauge of the registered host for the lifetime of the object.
class GaugeRun
{
public:
    GaugeRun();
    ~GaugeRun();
    GaugeRun(const GaugeRun &) = delete;
    GaugeRun &operator=(const GaugeRun &) = delete;

private:
    IChartHost *m_host;
};
