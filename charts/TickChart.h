#pragma once

// The minute chart: today's prices, volumes and the previous close over a time axis that
// closes the midday break, with a cursor line that snaps to the prices and a read-out box.

#include "charts/DayData.h"
#include "charts/MarketDescription.h"
#include "charts/QuoteSnapshot.h"

#include <qcustomplot.h>

#include <functional>

class TTickChart : public QCustomPlot
{
    Q_OBJECT
public:
    explicit TTickChart(const TMarketDescription &market, QWidget *parent = nullptr);

    // Draws the records (all of them, anew); the previous close sets the price range and the
    // middle line, the price the flat line of a day without records.
    void DrawTicks(const TArrayTikData &ticks, const TQuoteSnapshot &quote);
    // Empties the chart: another stock's records are not drawn under a new stock's name while
    // the new one's have not come.
    void Clear();

    // The price range the chart is set to (the axis itself reaches lower, over the volumes).
    QCPRange PriceRange() const { return m_priceRange; }
    void SetPriceRange(double lower, double upper);

    // Moves the cursor line to the price point nearest to the pixel column and tells
    // OnCursorChange (ValueIndex, YValue) when it snapped to a point.
    void MoveCursorTo(double pixelX);
    std::function<void(int, double)> OnCursorChange;

    QString ReadoutText() const { return m_readout; }
    void SetReadoutText(const QString &text);

    QCPGraph *PriceSer = nullptr;
    QCPGraph *VolSer = nullptr;
    QCPGraph *midline = nullptr;
    // The end point of the volumes, drawn in the background colour: it only makes the time
    // axis reach the end of the session.
    QCPGraph *VolEnd = nullptr;
    QCPItemTracer *ChartTool1 = nullptr;
    QCPItemStraightLine *ChartTool1Line = nullptr;
    QCPItemRect *ChartTool2 = nullptr;
    QCPItemText *ChartTool2Text = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void SetUpAxes();
    void SetUpCursorAndReadout();
    void RescaleTimeAndVolume();
    // Widens the left margin, when it must, so that the price labels show whole.
    void FitPriceLabels();
    int NearestPricePoint(double key) const;

    const TMarketDescription &m_market;
    QCPRange m_priceRange{7.5, 200};
    QString m_readout;
    QStringList m_fittedLabels;   // the range ends the left margin was fitted to
};
