/*
 * Builds the condition texts the report browser sends. Each category maps to a kind, a class-list
 * source and a base condition. A selected class-list entry gives a term, and the terms are joined
 * into a filter. requestWhere combines the base condition and the filter into the request's where.
 */
#include "ReportConditions.h"

namespace ReportConditions {

namespace {
const QString KeywordPrefix = QStringLiteral("keyword://");
const QString AllRows = QStringLiteral("(1=1)");
} // namespace

// Econ and Other share kind 3; Newest has no condition, so its request where is only the filter.
CategoryInfo category(Category which)
{
    switch (which) {
    case Category::Newest:
        return {1, ClassSource::NewestDates, {}};
    case Category::Organ:
        return {2, ClassSource::AllAndWriters,
                QStringLiteral("((title like '%晨会%')or(title like '%晨讯%')or(title like '%早报%')or(title like "
                               "'%快报%')or(title like '%速递%')or(title like '%早点%')or(title like '%快递%')or(title "
                               "like '%操作指引%'))")};
    case Category::Econ:
        return {3, ClassSource::AllAndWriters, QStringLiteral("((title like '%经济%'))")};
    case Category::Other:
        return {3, ClassSource::AllAndWriters,
                QStringLiteral("((title like '%(其它%')or(title like '%(其他%')or(title like '%（其它%')or(title "
                               "like '%（其他%'))")};
    case Category::Fund:
        return {4, ClassSource::Fund, QStringLiteral("(title like '%基金%')")};
    case Category::StockRank:
        return {5, ClassSource::BuyRatings, QStringLiteral("(pjstockcode<>'')")};
    case Category::InvestCommend:
        return {6, ClassSource::AllAndWriters, QStringLiteral("((title like '%策略%')or(title like '%投资建议%'))")};
    case Category::InvestGroup:
        return {7, ClassSource::AllAndWriters, QStringLiteral("(title like '%组合%')")};
    case Category::Industry:
        return {8, ClassSource::Trades, QStringLiteral("(trade <>'')")};
    case Category::OrganAnalyse:
        return {9, ClassSource::Writers, QStringLiteral("(writer<>'')")};
    }
    // Reached only for a value outside the enum, which is treated as Newest.
    return {1, ClassSource::NewestDates, {}};
}

QStringList ratingSection(int section)
{
    switch (section) {
    case 0:
        return {QStringLiteral("增持"), QStringLiteral("增持A"), QStringLiteral("增持B"), QStringLiteral("谨慎增持"),
                QStringLiteral("审慎推荐"), QStringLiteral("推荐"), QStringLiteral("强烈推荐"), QStringLiteral("强烈推荐A"),
                QStringLiteral("强烈推荐B"), QStringLiteral("谨慎买入"), QStringLiteral("买入"), QStringLiteral("买入A"),
                QStringLiteral("买入B"), QStringLiteral("强烈买入"), QStringLiteral("超强大市"), QStringLiteral("跑赢大市")};
    case 1:
        return {QStringLiteral("观望"), QStringLiteral("中性"), QStringLiteral("中性A"), QStringLiteral("中性B"),
                QStringLiteral("持有"), QStringLiteral("同步大市")};
    case 2:
        return {QStringLiteral("卖出"), QStringLiteral("卖出A"), QStringLiteral("卖出B"), QStringLiteral("落后大市")};
    case 3:
        return {QStringLiteral("申购"), QStringLiteral("积极申购")};
    default:
        return {};
    }
}

// For example a'b becomes a''b; no other character is changed.
QString literal(const QString &value)
{
    QString safe = value;
    safe.replace(u'\'', QStringLiteral("''"));
    return safe;
}

// The caption is escaped once, and the raw caption is still used for the skip checks.
QString classTerm(int kind, const QString &caption)
{
    const QString value = literal(caption);
    switch (kind) {
    case 1:
        if (caption == QStringLiteral("最新报告"))
            return {};
        // A date caption D bounds pubdate from D 00:00:00 to D 23:59:59, both ends included.
        return QStringLiteral("(((pubdate>=UNIX_TIMESTAMP('") + value + QStringLiteral(" 00:00:00")
            + QStringLiteral("'))and(pubdate<=UNIX_TIMESTAMP('") + value + QStringLiteral(" 23:59:59")
            + QStringLiteral("'))))");
    case 5:
        return QStringLiteral("(pjtype='") + value + QStringLiteral("')");
    case 8:
        // The trade term matches the caption anywhere in the trade field.
        return QStringLiteral("(trade like '%") + value + QStringLiteral("%')");
    case 2:
    case 3:
    case 6:
    case 7:
    case 9:
        if (caption == QStringLiteral("全部"))
            return {};
        return QStringLiteral("(writer='") + value + QStringLiteral("')");
    default:
        return {};
    }
}

// Two terms (a) and (b) give "((a)or(b))"; one term comes back unchanged and an empty list gives
// an empty text.
QString joinTerms(const QStringList &terms)
{
    const QString joined = terms.join(QStringLiteral("or"));
    return terms.size() > 1 ? u'(' + joined + u')' : joined;
}

bool isKeywordCondition(const QString &where)
{
    return where.contains(KeywordPrefix);
}

QString requestWhere(const QString &where, QString &filterWhere)
{
    // The "(1=1)" default is written back into the caller's filter, so it stays set after the
    // request.
    if (filterWhere.isEmpty())
        filterWhere = AllRows;
    QString joining;
    if (isKeywordCondition(where))
        filterWhere.clear();
    else if (!where.isEmpty())
        joining = QStringLiteral("and");
    // For where "(a)" and an empty filter the result is "(a) and(1=1)"; an empty where gives "
    // (1=1)", and a keyword where gives the keyword text and a trailing blank.
    return where + u' ' + joining + filterWhere;
}

QString stockCodeCondition(const QString &code)
{
    return QStringLiteral("(pjstockcode='") + literal(code) + QStringLiteral("')");
}

// The key is appended as typed, without escaping, behind the prefix that isKeywordCondition looks
// for.
QString keywordCondition(const QString &key)
{
    return KeywordPrefix + key;
}

} // namespace ReportConditions
