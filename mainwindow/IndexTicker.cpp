/*
 * Turns one quote-feed reply into the states of the four index labels. labelStates splits the
 * reply into lines and looks up each line's reference and latest field indexes in Layouts. It then
 * passes the two parsed numbers to labelState, which formats them. feedNumber turns unparseable or
 * non-finite text into 0.
 */
#include "IndexTicker.h"

#include "platform/NumberText.h"
#include "service/ReplyText.h"

#include <cmath>

namespace IndexTicker {

namespace {

struct LineLayout
{
    int reference;
    int latest;
    int fieldsNeeded;
};

// The Hang Seng line has its own layout.
constexpr LineLayout Layouts[LabelCount] = {{2, 3, 6}, {2, 3, 6}, {2, 3, 6}, {3, 6, 7}};

float feedNumber(const QString &text)
{
    const std::optional<double> value = NumberText::toFloat(text);
    if (!value)
        return 0;
    const auto single = static_cast<float>(*value);
    return std::isfinite(single) ? single : 0;
}

} // namespace

QString feedPath()
{
    return QStringLiteral("/format=text&list=sh000001,sz399001,sz399300,hkHSI");
}

LabelState labelState(float reference, float latest)
{
    // An equal latest and reference counts as up: 12.50 against 12.50 gives 12.50 ↑0.00 in red.
    const bool up = latest >= reference;
    const float difference = std::fabs(latest - reference);
    return {QString::number(latest, 'f', 2) + (up ? QStringLiteral(" ↑") : QStringLiteral(" ↓"))
                + QString::number(difference, 'f', 2),
            up ? QColor(255, 0, 0) : QColor(0, 128, 0)};
}

QList<std::optional<LabelState>> labelStates(const QString &reply)
{
    const QStringList lines = SplitLines(reply);
    if (lines.size() != LabelCount)
        return {};
    QList<std::optional<LabelState>> states;
    for (int i = 0; i < LabelCount; ++i) {
        const QStringList fields = SplitValues(lines.at(i));
        const LineLayout &layout = Layouts[i];
        // The Hang Seng line needs seven fields because its latest value sits at index 6; the
        // others need six.
        if (fields.size() < layout.fieldsNeeded)
            states.append(std::nullopt);
        else
            states.append(labelState(feedNumber(fields.at(layout.reference)), feedNumber(fields.at(layout.latest))));
    }
    return states;
}

bool withinHourWindow(const QTime &time)
{
    return time.hour() >= 10 && time.hour() <= 15;
}

} // namespace IndexTicker
