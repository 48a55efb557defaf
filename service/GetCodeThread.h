#pragma once

#include <QEvent>
#include <QString>
#include <QThread>

#include "CodeTable.h"

// The event a code search posts to the main window when its matches are ready.
inline constexpr QEvent::Type WM_STOCKMATCHES = static_cast<QEvent::Type>(1124);

// The event itself: what the search found, for which market, and the search's number, so that
// the receiver can tell the newest search's answer from a late one of an older search.
class TStockMatchesEvent : public QEvent
{
public:
    TStockMatchesEvent(QString market, quint64 sequence, QString matches)
        : QEvent(WM_STOCKMATCHES)
        , Market(std::move(market))
        , Sequence(sequence)
        , Matches(std::move(matches))
    {
    }

    const QString Market;     // "SHSZ" or "HK": the table the indices point into
    const quint64 Sequence;   // the search's number (TGetCodeThread::Sequence)
    const QString Matches;    // record numbers, each followed by "|"
};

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

    // Searches are numbered in the order they are created, from 1; LatestSequence() is the
    // number of the newest one created so far.
    quint64 Sequence() const { return m_sequence; }
    static quint64 LatestSequence();

protected:
    void run() override;

private:
    // Runs on the main thread: the receiver is looked up where it lives, never from the
    // worker, so a receiver that goes meanwhile is simply not there to be posted to.
    void deliverMatches();

    QString Key;
    QString Market;
    quint64 m_sequence;
    QString m_result;
    // The market's table as it stood when the search was made; the loads never run while
    // searches do, and the copy shares the records rather than duplicating them.
    TarrayRecord Table;
};
