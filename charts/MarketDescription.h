#pragma once

#include <QString>
#include <QTime>

// What differs between the chart windows of the two markets, so that both run the same code.
struct TMarketDescription
{
    int InitialBarWidth;        // pixels per day bar when the window is created
    QString InitialStockName;   // the name shown before the main window opens a stock
    QString FirstCode;          // the stock whose cached day file the window opens at creation

    // The minute chart closes the midday break: records from AfternoonHour on are drawn
    // AfternoonShiftMinutes earlier, and time labels after LabelShiftAfter add the shift back.
    int AfternoonHour = 12;
    int AfternoonShiftMinutes = 90;
    QTime LabelShiftAfter;
    // Today's flat line when no minute record is held, and the time the axis always reaches.
    QTime FlatLineStart;
    QTime FlatLineEnd;
    QTime EndPointTime;
    // The list of the latest trades beside the minute chart (Hong Kong).
    bool HasTradeList = false;

    // The minute chart's price axis ends this far down the chart (the rest is the volumes'),
    // under a top margin of this many pixels.
    double PriceAxisEnd = 0.97;
    int TickChartTopMargin = 1;
    // The window refreshes on its own timer (RefreshTimer), while its page shows (Hong Kong);
    // otherwise only when asked.
    bool RefreshesByTimer = false;
    // The page of the main window that docks the window is the Hong Kong page.
    bool HongKong = false;
};

// Shanghai and Shenzhen A-shares.
const TMarketDescription &ShanghaiShenzhenMarket();
// Hong Kong stocks.
const TMarketDescription &HongKongMarket();
