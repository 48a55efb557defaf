#pragma once

#include <QEvent>
#include <QString>
#include <QThread>

#include "CodeTable.h"

// The event a code search posts to the main window when its matches are ready.
inline constexpr QEvent::Type WM_STOCKMATCHES = static_cast<QEvent::Type>(1124);

// The result of the latest finished search: matching record numbers, each followed by "|".
// Read and written under a lock.
QString StockMatches();
void SetStockMatches(const QString &matches);

// The object that receives WM_STOCKMATCHES: the main window once it exists. Main thread only.
void setStockMatchesReceiver(QObject *receiver);
QObject *stockMatchesReceiver();

// Searches the code table of the market ("SHSZ" or "HK") for the key on its own thread,
// stores the result in StockMatches and posts WM_STOCKMATCHES to the receiver; it
// deletes itself when done.
class TGetCodeThread : public QThread
{
    Q_OBJECT
public:
    TGetCodeThread(const QString &key, const QString &market);

    // The search itself (also usable without a thread): the result text, or a null string
    // when the key is too long to search.
    static QString Search(const QString &key, const QString &market);
    static QString SearchTable(const QString &key, const TarrayRecord &table);

protected:
    void run() override;

private:
    // Runs on the main thread: the receiver is looked up where it lives, never from the
    // worker, so a receiver that goes meanwhile is simply not there to be posted to.
    void deliverMatches();

    QString Key;
    QString Market;
    // The market's table as it stood when the search was made; the loads never run while
    // searches do, and the copy shares the records rather than duplicating them.
    TarrayRecord Table;
};
