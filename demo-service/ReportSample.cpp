/*
 * Builds the demo's report sample deterministically from report ids. makeReport derives each field
 * of report N from mix(N, salt), using a different salt per field and counting dates back from
 * DemoClock::today. setCount regenerates the whole list and sorts it newest first. Writer and
 * industry names come from installed lists with one-item fallbacks, and these lists, like the
 * stock and rating lists, are function-local statics built on first use. Content kind, the access
 * question and long summaries are decided by id arithmetic.
 */
#include "ReportSample.h"

#include "DemoClock.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr int DefaultCount = 2400;
constexpr int FirstId = 100001;
constexpr int DaysCovered = 120;

// A small integer hash, so that every field of a report follows from its number alone.
quint32 mix(quint32 value, quint32 salt)
{
    // The salt gives each field its own sequence from the same id; the xor-shift and multiply
    // rounds then scramble the bits.
    value ^= salt * 0x9e3779b9u;
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

template<typename T>
const T &pick(const QList<T> &items, quint32 value)
{
    // Takes the hash modulo the list size, so the list must not be empty; the writer and trade
    // fallbacks ensure that.
    return items.at(static_cast<qsizetype>(value % static_cast<quint32>(items.size())));
}

// The lists that ship with the client: the demo reads the same files so that the class
// lists find reports.
QStringList readInstalledList(const QString &resource)
{
    // An unreadable resource gives an empty list, and callers substitute their fallback.
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The files are GBK-encoded. Lines are split on CR or LF, and blank or whitespace-only lines
    // are dropped.
    QStringDecoder decoder("GBK");
    const QString text = decoder(file.readAll());
    QStringList items;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        const QString item = line.trimmed();
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

const QStringList MorningWords{QStringLiteral("晨会纪要"), QStringLiteral("晨讯"), QStringLiteral("早报"),
                               QStringLiteral("快报"), QStringLiteral("市场速递"), QStringLiteral("早点关注"),
                               QStringLiteral("研究快递"), QStringLiteral("操作指引")};
const QStringList StockPhrases{QStringLiteral("业绩稳健增长"), QStringLiteral("盈利能力持续提升"),
                               QStringLiteral("估值具备吸引力"), QStringLiteral("新项目投产在即"),
                               QStringLiteral("季报点评"), QStringLiteral("年报点评"),
                               QStringLiteral("维持评级"), QStringLiteral("调研简报")};
const QStringList OtherEndings{QStringLiteral("(其它)"), QStringLiteral("(其他)"), QStringLiteral("（其它）"),
                               QStringLiteral("（其他）")};

bool carriesOpinion(int id)
{
    // Ids ending in 2 or 5 carry an index opinion in guessindex.
    return id % 10 == 2 || id % 10 == 5;
}

// The weekdays of the covered days, newest first.
QList<QDate> tradingDays(const QDate &today)
{
    QList<QDate> days;
    // Covers today and the 119 days before it, keeping Monday to Friday (dayOfWeek 1 to 5);
    // holidays are not excluded.
    for (int back = 0; back < DaysCovered; ++back) {
        const QDate day = today.addDays(-back);
        if (day.dayOfWeek() <= 5)
            days.append(day);
    }
    return days;
}

// Reports with an index opinion go round the weekdays, three at a time (up, flat, down), so
// that every opinion filter of the forecast page finds reports on every trading day once the
// sample is large enough (the default one is).
QDate opinionDay(int id, const QList<QDate> &days, int *opinion)
{
    // Numbers the opinion ids in sequence: 100002 gives 0, 100005 gives 1, 100012 gives 2 and
    // 100015 gives 3. Three consecutive serials share a day and take opinions 1, 2 and 3. The
    // default 2400 ids give 480 serials and so 160 day slots, which wrap round the weekdays via
    // the modulo.
    const int serial = (id - FirstId) / 10 * 2 + (id % 10 == 5 ? 1 : 0);
    *opinion = 1 + serial % 3;
    return days.at((serial / 3) % days.size());
}

DemoReport makeReport(int id, const QDate &today, const QList<QDate> &days)
{
    const auto n = static_cast<quint32>(id);
    DemoReport report;
    report.id = id;
    // doc when the salted hash is divisible by 3, otherwise pdf.
    report.type = mix(n, 1) % 3 == 0 ? QStringLiteral("doc") : QStringLiteral("pdf");
    int opinion = 0;
    // Opinion reports use opinionDay and so fall on weekdays; other reports go 0 to 119 days back,
    // weekends included.
    const QDate day = carriesOpinion(id) ? opinionDay(id, days, &opinion)
                                         : today.addDays(-static_cast<qint64>(mix(n, 2) % DaysCovered));
    // Publication times run from 07:00 to 17:59 in whole minutes.
    const QTime time(7 + static_cast<int>(mix(n, 3) % 11), static_cast<int>(mix(n, 4) % 60), 0);
    report.pubdate = QDateTime(day, time).toSecsSinceEpoch();
    report.writer = pick(ReportSample::writers(), mix(n, 5));
    // Every 151st id has no writer, which the listing, content and summary paths show as an empty
    // field or a placeholder.
    if (id % 151 == 0)
        report.writer.clear();
    report.pjtype = QStringLiteral("无评级");
    const QString month = QString::number(day.month());

    // The id's last digit picks the kind. 0, 1 and 9 are stock reports with a code, rating and
    // industry; 2 and 5 carry an opinion; 7 has an industry only; the rest have only a title.
    switch (id % 10) {
    case 0:
    case 1:
    case 9: {
        const ReportStock &stock = pick(ReportSample::stocks(), mix(n, 6));
        report.pjstockcode = stock.code;
        report.pjtype = pick(ReportSample::ratings(), mix(n, 7));
        report.trade = pick(ReportSample::trades(), mix(n, 8));
        report.title = QStringLiteral("%1(%2)：%3").arg(stock.name, stock.code, pick(StockPhrases, mix(n, 9)));
        break;
    }
    case 2:
        // Writer name, then a morning word, then the day as MMdd.
        report.title = report.writer + pick(MorningWords, mix(n, 10)) + day.toString(QStringLiteral("MMdd"));
        report.guessindex = opinion;
        break;
    case 3:
        report.title = month + QStringLiteral("月宏观经济数据点评");
        break;
    case 4:
        report.title = QStringLiteral("基金持仓分析第") + QString::number(1 + mix(n, 12) % 52) + QStringLiteral("期");
        break;
    case 5:
        report.title = mix(n, 13) % 2 ? QStringLiteral("下半年投资策略展望") : QStringLiteral("本周投资建议");
        report.guessindex = opinion;
        break;
    case 6:
        report.title = QStringLiteral("模拟组合周报") + month + QStringLiteral("月");
        break;
    case 7:
        report.trade = pick(ReportSample::trades(), mix(n, 15));
        report.title = report.trade + QStringLiteral("行业深度研究");
        break;
    default:
        report.title = QStringLiteral("市场热点追踪") + pick(OtherEndings, mix(n, 16));
        break;
    }
    return report;
}

} // namespace

ReportSample &ReportSample::instance()
{
    // Built on first use with DefaultCount reports.
    static ReportSample sample;
    return sample;
}

ReportSample::ReportSample()
{
    setCount(DefaultCount);
}

// Regenerates every report against the current day and discards the previous list, so earlier
// pointers from find refer to discarded reports.
void ReportSample::setCount(int count)
{
    const QDate today = DemoClock::today();
    m_reports.clear();
    m_reports.reserve(count);
    const QList<QDate> days = tradingDays(today);
    for (int i = 0; i < count; ++i)
        m_reports.append(makeReport(FirstId + i, today, days));
    // Newest first, with ids descending among reports published in the same second.
    std::stable_sort(m_reports.begin(), m_reports.end(), [](const DemoReport &a, const DemoReport &b) {
        return a.pubdate != b.pubdate ? a.pubdate > b.pubdate : a.id > b.id;
    });
}

const DemoReport *ReportSample::find(int id) const
{
    // Linear search, since the list is sorted by date rather than by id.
    for (const DemoReport &report : m_reports) {
        if (report.id == id)
            return &report;
    }
    return nullptr;
}

const QStringList &ReportSample::writers()
{
    static const QStringList list = [] {
        QStringList items = readInstalledList(QStringLiteral(":/demo/writer.ini"));
        // Falls back to a single name when the installed list is missing or empty, so pick never
        // receives an empty list.
        return items.isEmpty() ? QStringList{QStringLiteral("示例证券")} : items;
    }();
    return list;
}

const QStringList &ReportSample::trades()
{
    static const QStringList list = [] {
        QStringList items = readInstalledList(QStringLiteral(":/demo/trade.ini"));
        return items.isEmpty() ? QStringList{QStringLiteral("综合")} : items;
    }();
    return list;
}

const QList<ReportStock> &ReportSample::stocks()
{
    static const QList<ReportStock> list{
        {"600000", QStringLiteral("浦发银行")}, {"600036", QStringLiteral("招商银行")},
        {"600519", QStringLiteral("贵州茅台")}, {"600028", QStringLiteral("中国石化")},
        {"600030", QStringLiteral("中信证券")}, {"600050", QStringLiteral("中国联通")},
        {"600104", QStringLiteral("上汽集团")}, {"600276", QStringLiteral("恒瑞医药")},
        {"600585", QStringLiteral("海螺水泥")}, {"600690", QStringLiteral("海尔智家")},
        {"600887", QStringLiteral("伊利股份")}, {"601318", QStringLiteral("中国平安")},
        {"601398", QStringLiteral("工商银行")}, {"601857", QStringLiteral("中国石油")},
        {"601988", QStringLiteral("中国银行")}, {"000001", QStringLiteral("平安银行")},
        {"000002", QStringLiteral("万科A")},    {"000063", QStringLiteral("中兴通讯")},
        {"000333", QStringLiteral("美的集团")}, {"000651", QStringLiteral("格力电器")},
        {"000725", QStringLiteral("京东方A")},  {"000858", QStringLiteral("五粮液")},
        {"002415", QStringLiteral("海康威视")}, {"002594", QStringLiteral("比亚迪")},
        {"300059", QStringLiteral("东方财富")}, {"300750", QStringLiteral("宁德时代")},
    };
    return list;
}

const ReportStock *ReportSample::findStock(const QString &code)
{
    for (const ReportStock &stock : stocks()) {
        if (stock.code == code)
            return &stock;
    }
    return nullptr;
}

const QStringList &ReportSample::ratings()
{
    static const QStringList list{
        QStringLiteral("增持"), QStringLiteral("增持A"), QStringLiteral("增持B"), QStringLiteral("谨慎增持"),
        QStringLiteral("审慎推荐"), QStringLiteral("推荐"), QStringLiteral("强烈推荐"), QStringLiteral("强烈推荐A"),
        QStringLiteral("强烈推荐B"), QStringLiteral("谨慎买入"), QStringLiteral("买入"), QStringLiteral("买入A"),
        QStringLiteral("买入B"), QStringLiteral("强烈买入"), QStringLiteral("超强大市"), QStringLiteral("跑赢大市"),
        QStringLiteral("观望"), QStringLiteral("中性"), QStringLiteral("中性A"), QStringLiteral("中性B"),
        QStringLiteral("持有"), QStringLiteral("同步大市"), QStringLiteral("卖出"), QStringLiteral("卖出A"),
        QStringLiteral("卖出B"), QStringLiteral("落后大市"), QStringLiteral("申购"), QStringLiteral("积极申购"),
    };
    return list;
}

ReportSample::RatingCounts ReportSample::ratingCounts(const QString &code) const
{
    // The rating list runs buy ratings, hold ratings, sell ratings, then subscriptions.
    constexpr qsizetype FirstHold = 16;
    constexpr qsizetype FirstSell = 22;
    constexpr qsizetype FirstSubscription = 26;
    RatingCounts counts;
    for (const DemoReport &report : m_reports) {
        if (report.pjstockcode != code)
            continue;
        // A rating missing from the list (such as the default 无评级) gives -1 and is skipped, as are
        // subscription ratings from index 26 on.
        const qsizetype rating = ratings().indexOf(report.pjtype);
        if (rating < 0 || rating >= FirstSubscription)
            continue;
        // Indices 0 to 15 count as buy, 16 to 21 as hold and 22 to 25 as sell.
        ++(rating < FirstHold ? counts.buy : rating < FirstSell ? counts.hold : counts.sell);
    }
    return counts;
}

ReportSample::ContentKind ReportSample::contentKind(int id)
{
    // Tests run in this order, so the first matching rule wins: an id with id % 13 == 7 is refused
    // even if id % 11 == 5.
    if (id % 13 == 7)
        return ContentKind::Refused;
    if (id % 11 == 5)
        return ContentKind::Text;
    if (id % 17 == 9)
        return ContentKind::MissingFile;
    return ContentKind::File;
}

bool ReportSample::asksBeforeAccess(int id)
{
    // Every seventh id, those leaving remainder 3.
    return id % 7 == 3;
}

QString ReportSample::summary(const DemoReport &report)
{
    // Lines are separated by CR LF. An empty writer shows a placeholder, and only stock reports
    // add the code and rating line.
    QString text = QStringLiteral("<b>%1</b>\r\n发布机构：%2\r\n\r\n本报告为演示样本，内容由演示服务生成。")
                       .arg(report.title, report.writer.isEmpty() ? QStringLiteral("未注明") : report.writer);
    if (!report.pjstockcode.isEmpty())
        text += QStringLiteral("\r\n股票代码：%1　评级：%2").arg(report.pjstockcode, report.pjtype);
    // For example, id 100123 (100123 % 500 = 123) gets 12000 extra paragraphs.
    if (report.id % 500 == 123) {
        // A few summaries are very long, as some real ones are.
        const QString paragraph = QStringLiteral("\r\n这是一段很长的报告摘要，用于检验大篇幅内容的显示。");
        text.reserve(text.size() + 12000 * paragraph.size());
        for (int i = 0; i < 12000; ++i)
            text += paragraph;
        text += QStringLiteral("\r\n摘要结束");
    }
    return text;
}

QHash<QString, QStringList> &ReportSample::lastRequests()
{
    // Shared by the recorded() wrappers, which insert, and the lastrequest page, which reads.
    static QHash<QString, QStringList> requests;
    return requests;
}
