/*
 * Each market's description is a function-local static, built once on the first call and returned
 * by reference. A form can therefore keep a reference to it, as TDrawStockForm does with m_market,
 * for as long as the program runs.
 */
#include "charts/MarketDescription.h"

const TMarketDescription &ShanghaiShenzhenMarket()
{
    static const TMarketDescription market{10,
                                           QStringLiteral("浦发银行"),
                                           QStringLiteral("SH600000"),
                                           12,
                                           90,
                                           QTime(11, 31),
                                           QTime(9, 30),
                                           QTime(13, 30),
                                           QTime(13, 31),
                                           false};
    return market;
}

const TMarketDescription &HongKongMarket()
{
    // Only this description sets the four fields after the boolean. The Shanghai/Shenzhen one
    // leaves them to the struct's default member initializers, or to value-initialization.
    static const TMarketDescription market{6,
                                           QStringLiteral("长江实业"),
                                           QStringLiteral("HKHK0001"),
                                           13,
                                           120,
                                           QTime(12, 31),
                                           QTime(10, 0),
                                           QTime(14, 0),
                                           QTime(14, 1),
                                           true,
                                           1.0,
                                           5,
                                           true,
                                           true};
    return market;
}
