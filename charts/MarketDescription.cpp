#include "charts/MarketDescription.h"

const TMarketDescription &ShanghaiShenzhenMarket()
{
    static const TMarketDescription market{10, QStringLiteral("浦发银行"), QStringLiteral("SH600000")};
    return market;
}

const TMarketDescription &HongKongMarket()
{
    static const TMarketDescription market{6, QStringLiteral("长江实业"), QStringLiteral("HKHK0001")};
    return market;
}
