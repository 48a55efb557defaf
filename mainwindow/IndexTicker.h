#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// The index ticker's reading of the quote feed: one reply of four lines (Shanghai composite,
// Shenzhen component, CSI 300, Hang Seng, in the order of the request) becomes the texts and
// colours of the four status-bar labels.
namespace IndexTicker {

inline constexpr int LabelCount = 4;

// The feed's path with its fixed list of codes, sent as it stands.
QString feedPath();

struct LabelState
{
    QString text;
    QColor colour;

    bool operator==(const LabelState &other) const = default;
};

// "latest ↑difference" in red when latest >= reference, "latest ↓difference" in green below.
LabelState labelState(float reference, float latest);

// One entry a label, nullopt where the label keeps its state (a line of too few fields). An
// empty list when the reply is not exactly four lines: no label changes.
QList<std::optional<LabelState>> labelStates(const QString &reply);

// The hours in which a tick asks the feed: 10:00:00 to 15:59:59.
bool withinHourWindow(const QTime &time);

} // namespace IndexTicker
