#pragma once

// The quote loaders: each makes one service call for the chart window's stock and puts what
// comes back into the window (its quote block, its minute records and minute chart) and the
// quote cache. Both markets use them; the window's market description holds the differences.
//
// The service call keeps the window's events flowing while it waits, so the window may switch
// stocks meanwhile: a reply that arrives for a stock no longer shown, or after a switch, is
// dropped (the result is then false and nothing changes).

#include "charts/DataFile.h"
#include "charts/DayData.h"

#include <QList>
#include <QString>

class TDrawStockForm;

// The latest snapshot into the window's FQuote; true when one was stored.
bool LoadQuote(TDrawStockForm &form, const QString &Code);
// The day records from the last one held into the day file; true when a reply came and the
// file was rewritten. A reply that cannot be a day history changes nothing (false). One that
// contradicts the records held (see QuoteRows::ReadDayReply) makes the loader ask once more
// from index 0 and replace the file whole with that answer, the first time for the shown
// stock since it was opened; afterwards it changes nothing (false). Throws Error when the reply
// does not unpack or a date does not convert (the day file is then not touched).
bool LoadKData(TDrawStockForm &form, const QString &Code, const QString &Period);
// Today's minute records after those held into FTicks, the minute file and the minute chart;
// true when a reply came and was taken in whole. Records held from an earlier day are dropped
// first. A reply that does not follow the records held makes the loader ask for the day's
// minutes from the first, once per opening as for the day records, and they replace the ones
// held when taken in whole; otherwise nothing changes (false).
bool LoadTickData(TDrawStockForm &form, const QString &Code);

// What became of a reply in hand.
enum class ReplyTaken {
    Taken,
    NotTaken,      // no reply, a reply that cannot be what was asked, or a file not written
    Contradicts,   // the reply disagrees with the records held; nothing changed
};

// The loaders' work once the reply is in hand (the call itself aside), for the loaders and for
// measuring the client's own share of a refresh.
// Takes in the day reply sent for the day file that `held` describes (ReadDayFileTail): the
// file is rewritten as the records before the index sent followed by the reply's rows.
ReplyTaken TakeDayReply(const QString &Code, const QString &Period, const DayFileTail &held, const QString &reply);
// Adds the minute reply sent for `count` records held to the window's records, rewrites the
// minute file and redraws the minute chart.
ReplyTaken TakeMinuteReply(TDrawStockForm &form, const QString &Code, int count, const QString &reply);
