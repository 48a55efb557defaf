#pragma once

#include <QString>

#include <array>
#include <optional>

// The diagnosis page's reading of the service's rating counts ("calrep"): buy, hold and sell.
namespace DiagnosisPage {

struct RatingCounts
{
    std::array<QString, 3> texts;   // the fields as they came, the bars' labels
    std::array<double, 3> heights;  // the fields as numbers, 0 for one that is none
};

// The three fields of a reply split as every reply's fields are (SplitFields: leading blanks
// skipped, empty fields dropped, a line break ends a field); nothing when there are not
// exactly three, or one is longer than a count can be (TRatingChart::MaxCountLength).
std::optional<RatingCounts> ReadRatingCounts(const QString &reply);

// "买入:a 观望:b 卖出:c"
QString RatingTitle(const RatingCounts &counts);

} // namespace DiagnosisPage
