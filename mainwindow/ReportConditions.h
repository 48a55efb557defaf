#pragma once

#include <QString>
#include <QStringList>

// The condition texts of the report service's query language that the report browser sends.
namespace ReportConditions {

// What a category shows in its class list.
enum class ClassSource {
    NewestDates,     // "最新报告", then dates after the load
    AllAndWriters,   // "全部", then the entries of "writer.ini"
    Writers,         // the entries of "writer.ini"
    Trades,          // the entries of "trade.ini"
    Fund,            // "基金报告"
    BuyRatings       // the ratings of the 买入 section
};

enum class Category {
    Newest, Organ, Econ, Other, Fund, StockRank, InvestCommend, InvestGroup, Industry, OrganAnalyse
};

struct CategoryInfo
{
    int kind;
    ClassSource classSource;
    QString condition;
};

CategoryInfo category(Category which);

// The ratings of the four rating sections (买入, 观望, 卖出, 申购), in order.
QStringList ratingSection(int section);

// A value made safe for a quoted literal: single quotes doubled.
QString literal(const QString &value);

// The class-list term of one selected entry with the caption, or an empty text when the
// entry is skipped ("最新报告", "全部") or the kind has no terms (4).
QString classTerm(int kind, const QString &caption);

// The terms joined by "or". Several terms are enclosed in parentheses, so that the category
// condition that "and" joins to them applies to every one of them.
QString joinTerms(const QStringList &terms);

// The where parameter of a list request: where, a blank, the joining word and the filter
// ("(1=1)" when empty). A keyword condition joins nothing and empties the filter.
QString requestWhere(const QString &where, QString &filterWhere);

QString stockCodeCondition(const QString &code);
QString keywordCondition(const QString &key);
bool isKeywordCondition(const QString &where);

} // namespace ReportConditions
