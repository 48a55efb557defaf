#pragma once

#include <QString>

// What differs between the chart windows of the two markets, so that both run the same code.
struct TMarketDescription
{
    int InitialBarWidth;        // pixels per day bar when the window is created
    QString InitialStockName;   // the name shown before the main window opens a stock
    QString FirstCode;          // the stock whose cached day file the window opens at creation
};

// Shanghai and Shenzhen A-shares.
const TMarketDescription &ShanghaiShenzhenMarket();
// Hong Kong stocks.
const TMarketDescription &HongKongMarket();
