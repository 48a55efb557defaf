#include "charts/QuoteLoaders.h"

#include "charts/ChartHost.h"
#include "charts/DataFile.h"
#include "charts/DrawStockUnit.h"
#include "charts/QuoteRows.h"
#include "charts/TickChart.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "service/UserInfo.h"
#include "service/myFun.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace {

// The stock and the window's generation when a call starts: a reply counts only while both
// still hold when it arrives.
class StockWatch
{
public:
    explicit StockWatch(TDrawStockForm &form)
        : m_form(&form)
        , m_code(form.State().FCode)
        , m_generation(form.Generation())
    {
    }

    bool StillShown() const
    {
        return m_form && m_form->State().FCode == m_code && m_form->Generation() == m_generation;
    }

private:
    QPointer<TDrawStockForm> m_form;
    QString m_code;
    quint64 m_generation;
};

QString CallWithGauge(const QString &operation, const QStringList &parameters)
{
    const GaugeRun gauge;
    return CallSoap(operation, QStringList{UserInfo.UserName, UserInfo.Password} + parameters);
}

// One indexed quote request ("getkquotazip", "getquotazipbyindex") for the shown stock, taken
// in by `take`. A reply that contradicts what is held means the cache is not the service's
// history (a record too many or too few, an older client's file, a revised history): when
// `grantReload` allows it (once a stock opening), everything is asked for once more from
// index 0 and handed to `retake`, which replaces what is held only with a reply it takes in
// whole. True when a reply was taken and the window still shows the stock it was asked for.
template <typename Take, typename GrantReload, typename Retake>
bool AskIndexed(TDrawStockForm &form, const QString &operation, const QString &command, const QString &Code,
                int index, Take take, GrantReload grantReload, Retake retake)
{
    const StockWatch watch(form);
    const auto ask = [&](int from) {
        return CallWithGauge(operation, {command, Code, QString::number(from)});
    };
    const QString reply = ask(index);
    if (!watch.StillShown())
        return false;
    const ReplyTaken taken = take(reply);
    if (taken != ReplyTaken::Contradicts || !grantReload())
        return taken == ReplyTaken::Taken;
    const QString whole = ask(0);
    if (!watch.StillShown())
        return false;
    return retake(whole) == ReplyTaken::Taken;
}

// Minute records of a day other than today (the client's clock): the first one does not lie
// on today's date.
bool OfAnotherDay(const TArrayTikData &ticks)
{
    return !ticks.isEmpty() && DayNumber::toDate(ticks.first().Time) != Clock::now().date();
}

// The minute file of today, when it holds records of today: the records, else none.
TArrayTikData TodaysMinuteCache(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || TFun::GetFileDate(fileName).date() != Clock::now().date())
        return {};
    if (info.size() > qint64(QuoteRows::MaxMinuteRecords) * qint64(sizeof(TTikData)))
        return {};
    TArrayTikData ticks = ReadTikFile(fileName);
    if (OfAnotherDay(ticks))
        ticks.clear();
    return ticks;
}

void DrawMinuteChart(TDrawStockForm &form)
{
    form.TickChart->DrawTicks(form.State().FTicks, form.FQuote);
}

} // namespace

bool LoadQuote(TDrawStockForm &form, const QString &Code)
{
    const StockWatch watch(form);
    const QString reply = CallWithGauge(QStringLiteral("getquotazip"), {QStringLiteral("HQ0"), Code});
    if (!watch.StillShown())
        return false;
    try {
        const std::optional<TQuoteSnapshot> quote = QuoteRows::ReadSnapshot(UnpackReply(reply, QuoteRows::MaxSnapshotBytes));
        if (!quote)
            return false;
        form.FQuote = *quote;
        return true;
    } catch (const Error &) {
        return false;
    }
}

namespace {

// The index a day request is sent for: the last record held, whose day the reply repeats.
int LastDayIndex(const DayFileTail &held)
{
    return held.count > 0 ? held.count - 1 : 0;
}

} // namespace

ReplyTaken TakeDayReply(const QString &Code, const QString &Period, const DayFileTail &held, const QString &reply)
{
    if (reply.isEmpty())
        return ReplyTaken::NotTaken;
    const int last = LastDayIndex(held);
    const QuoteRows::DayReply read =
        QuoteRows::ReadDayReply(last, held.last ? &*held.last : nullptr,
                                UnpackReplyBytes(reply, QuoteRows::MaxDayReplyBytes), QuoteRows::LatestQuoteDay());
    if (read.read == QuoteRows::DayReplyRead::Contradicts)
        return ReplyTaken::Contradicts;
    if (read.read != QuoteRows::DayReplyRead::Taken)
        return ReplyTaken::NotTaken;
    const QString file = CacheFileName(Code, Period);
    if (file.isEmpty()) {
        // No file to hold the days: asked for from the first, they are held in memory whole.
        KeepUncachedDays(Code, Period, read.records);
        return ReplyTaken::Taken;
    }
    // A missing cache folder or a locked file: nothing is written, and nothing said; the day
    // chart reads the file alone, so the load did not take.
    return ReplaceDayFileTail(file, last, read.records) ? ReplyTaken::Taken : ReplyTaken::NotTaken;
}

bool LoadKData(TDrawStockForm &form, const QString &Code, const QString &Period)
{
    form.State().FPeriod = Period;
    // Only what the request and the merge need is held across the wait, not the day file: the
    // window holds the file already, and may reload it meanwhile.
    const DayFileTail held = ReadDayFileTail(CacheFileName(Code, Period));

    return AskIndexed(
        form, QStringLiteral("getkquotazip"), QStringLiteral("HQFQ"), Code, LastDayIndex(held),
        [&](const QString &reply) { return TakeDayReply(Code, Period, held, reply); },
        [&form] { return form.State().TakeDayReload(); },
        [&](const QString &whole) { return TakeDayReply(Code, Period, DayFileTail{}, whole); });
}

bool LoadTickData(TDrawStockForm &form, const QString &Code)
{
    TArrayTikData &ticks = form.State().FTicks;
    // A window left open over midnight holds an earlier day's minutes: they go, as a minute
    // file of an earlier day goes, and today's are asked for from the first.
    if (OfAnotherDay(ticks))
        ticks.clear();
    int count = int(ticks.size());
    if (count == 0) {
        ticks = TodaysMinuteCache(CacheFileName(Code, QStringLiteral("tik")));
        count = int(ticks.size());
        if (count > 0) {
            DrawMinuteChart(form);
            form.ShowLatestTrades();
        }
    }

    return AskIndexed(
        form, QStringLiteral("getquotazipbyindex"), QStringLiteral("HQMB"), Code, count,
        [&](const QString &reply) { return TakeMinuteReply(form, Code, count, reply); },
        [&form] { return form.State().TakeMinuteReload(); },
        [&](const QString &whole) {
            // The day's minutes from the first; those held come back unless it is taken whole.
            TArrayTikData held = std::exchange(ticks, TArrayTikData());
            const ReplyTaken taken = TakeMinuteReply(form, Code, 0, whole);
            if (taken != ReplyTaken::Taken) {
                ticks = std::move(held);
                form.ShowLatestTrades();
            }
            return taken;
        });
}

ReplyTaken TakeMinuteReply(TDrawStockForm &form, const QString &Code, int count, const QString &reply)
{
    QString text;
    try {
        text = UnpackReply(reply, QuoteRows::MaxMinuteReplyBytes);
    } catch (const Error &) {
        return ReplyTaken::NotTaken;
    }
    if (text.isEmpty())
        return ReplyTaken::NotTaken;

    TArrayTikData &held = form.State().FTicks;
    const QuoteRows::MinuteMerge merged = QuoteRows::AppendMinuteRows(held, count, text, QuoteRows::LatestQuoteDay());
    if (merged == QuoteRows::MinuteMerge::Taken || merged == QuoteRows::MinuteMerge::Failed)
        form.ShowLatestTrades();
    if (merged == QuoteRows::MinuteMerge::Contradicts)
        return ReplyTaken::Contradicts;
    if (merged != QuoteRows::MinuteMerge::Taken)
        return ReplyTaken::NotTaken;
    if (!held.isEmpty())
        WriteTikFile(CacheFileName(Code, QStringLiteral("tik")), held);
    DrawMinuteChart(form);
    return ReplyTaken::Taken;
}
