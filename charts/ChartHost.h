#pragma once

#include <QString>

class QLineEdit;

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

    // The rest have defaults for a host that docks the window in no page of its own and has
    // no suggestion list (a test's host).

    // Whether the page that docks the chart window of the market shows: the Hong Kong page
    // for Hong Kong, the diagnosis page for Shanghai/Shenzhen.
    virtual bool marketPageVisible(bool /*hongKong*/) const { return true; }

    // The floating suggestion list that the code boxes share.
    // The box now fills from the list; the list moves to the box's corner of the window.
    virtual void codeBoxEntered(QLineEdit * /*box*/) {}
    virtual bool suggestionsVisible() const { return false; }
    virtual void hideSuggestions() {}
    // Moves the selected line one down (or up); it stays on the last (or first) line.
    virtual void moveSuggestion(bool /*down*/) {}
    // Writes the selected line into the box that has the list, while the list shows.
    virtual void takeSuggestion() {}

    // The main window's warning box.
    virtual void showWarning(const QString & /*text*/) {}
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
