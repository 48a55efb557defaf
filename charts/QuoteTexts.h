#pragma once

// The texts of the quote box, the minute chart's read-out and time labels, and the address of
// a company-file page: plain functions, so that they run without a window.

#include "charts/DayData.h"
#include "charts/MarketDescription.h"
#include "charts/QuoteSnapshot.h"
#include "charts/TColor.h"

#include <QString>

#include <array>
#include <optional>

namespace QuoteTexts {

// "0.00": two decimals, a minus sign for negative values (none for a value that shows as zero).
QString TwoDecimals(double value);

struct QuoteBox
{
    TColor Color = clRed;
    // 现价, 今开, 涨跌, 涨幅, 总量, 最高, 最低, 买一, 卖一
    QString xj, jk, zd, zf, zl, zg, zuid, m1, mai1;
};
QuoteBox QuoteBoxTexts(const TQuoteSnapshot &quote);

// The read-out box over minute record `valueIndex` whose point the cursor snapped to at the
// price yValue: thirteen lines joined by carriage returns. Nothing when there is no such
// record, no previous close yet, or no point drawn.
std::optional<QString> MinuteReadout(const TArrayTikData &ticks, int valueIndex, double yValue, float prevClose,
                                     int pricePoints);

// A time label "hh:mm" of the minute chart as shown: past the market's threshold it adds the
// afternoon shift back, so the labels tell the times of day.
QString ShiftedTimeLabel(const QString &label, const TMarketDescription &market);

// The path of a company-file page of a stock on the service host.
QString CompanyFilePath(int tag, const QString &code);
// The path of the one company-file page of a Hong Kong stock.
QString HongKongCompanyFilePath(const QString &code);

} // namespace QuoteTexts
