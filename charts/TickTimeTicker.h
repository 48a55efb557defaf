#pragma once

#include "charts/MarketDescription.h"

#include <qcustomplot.h>

// The minute chart's time axis: a label every 15 minutes (or a multiple), "hh:mm", with the
// afternoon shift added back past the market's threshold.
class TTickTimeTicker : public QCPAxisTickerFixed
{
public:
    explicit TTickTimeTicker(const TMarketDescription &market);

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    const TMarketDescription &m_market;
};
