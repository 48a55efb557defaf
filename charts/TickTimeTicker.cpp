/*
 * Builds the minute chart's time-axis labels: ticks fall every 15 minutes or a multiple of that,
 * and each day-number tick is shown as its shifted hh:mm time.
 */
#include "charts/TickTimeTicker.h"

#include "charts/QuoteTexts.h"
#include "platform/DayNumber.h"

TTickTimeTicker::TTickTimeTicker(const TMarketDescription &market)
    : m_market(market)
{
    setTickStep(15.0 / 1440.0);
    setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    setTickCount(16);
}

QString TTickTimeTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    const QDateTime moment = DayNumber::toDateTime(tick);
    // An invalid moment gets no label.
    if (!moment.isValid())
        return {};
    return QuoteTexts::ShiftedTimeLabel(moment.time().toString(QStringLiteral("hh:mm")), m_market);
}
