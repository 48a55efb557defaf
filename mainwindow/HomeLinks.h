#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The home page's signal links: addresses that the home browser does not follow but turns
// into commands of the client. Every test runs on every navigation, one after the other and
// independent of the others, so one address may ask for more than one command; an address
// that meets none is followed normally. Equality compares the whole address, containment
// looks for the text anywhere in it, both case-sensitively.
class HomeLinks
{
public:
    struct Action
    {
        enum class Kind {
            ShowIndexReport,   // "opendp:///": the index forecast page
            NewStock,          // "openxg:///": NewStockProcc
            FourPaper,         // "openbao:///", "openbz:": fourPaperProcc with the id
            WhatBuy,           // "openniugu:///", "openzanji:///": WhatBuyProcc with the mode
            Diagnose,          // "openzd:": DiagStockCode := the code, then StockHelpProcc
        };
        Kind kind;
        QString argument;   // the paper id, the ranking mode or the stock code

        bool operator==(const Action &other) const = default;
    };

    // The commands the address asks for, in the order of the tests; empty: follow it.
    static QList<Action> actionsFor(const QString &address);

    // Schemes of the signal links, lower-cased as the browser engine reports them.
    static QStringList schemes();
};
