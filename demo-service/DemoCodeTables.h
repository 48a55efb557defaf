#pragma once

#include <QList>
#include <QString>

// The demo's sample stock-code tables. They are generated, the same in every run, and shared
// by every part of the demo that needs stocks (code tables, quotes, rankings, diagnosis).
struct DemoStock
{
    QString market;    // "SH", "SZ" or "HK"
    QString code;      // "SH600000", "HKHK0001"
    QString simcode;   // "600000", "0001"
    QString code2;     // the name's pinyin initials
    QString name;
    bool index = false;  // a market index rather than a share
};

// Shanghai and Shenzhen, indexes and shares in code order (over 3,000 rows).
const QList<DemoStock> &DemoShSzStocks();
// Hong Kong: 500 shares in code order.
const QList<DemoStock> &DemoHkStocks();

// The stock of the given code ("SH600000", "HKHK0001"), or nullptr.
const DemoStock *DemoFindStock(const QString &code);

// A table as the service sends it before packing: one row a stock, rows separated by CR,
// fields market|code|simcode|code2|name.
QString DemoCodeTableText(const QList<DemoStock> &stocks);
