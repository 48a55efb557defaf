#pragma once

#include <QString>
#include <QStringList>

// The outside quote feed's stand-in: GET "/format=text&list=CODE,CODE,..." answers one line
// a code, "code=" and the comma-separated fields of the feed's text format, with the index
// values of the market simulation at the demo clock's time.
//
// Modes, for the ticker's failure checks: "normal"; "three-lines" (the last line left out);
// "short-hsi" (the Hang Seng line cut to six fields); "error500" (status 500); "hang" (no
// answer ever, the connection kept open); "endless" (the four lines again and again, as fast as
// the client reads, without a length, until the client hangs up or EndlessFeedBytes are out);
// "trickle" (the four lines, one byte a second); "sized" (the four lines, the last one padded
// with blanks to a body of exactly the bytes set, 8,192 unless GET /demo/feed?bytes=N set
// another size, at once and without a length). GET /demo/feed?mode=MODE switches the mode at
// run time and answers "mode=MODE", "requests=N", the number of feed requests received, and
// "sent=N", the bytes of the last feed answer's body handed out so far.
inline constexpr qint64 EndlessFeedBytes = qint64(256) << 20;

const QStringList &quoteFeedModes();
// False, and the mode unchanged, for an unknown mode.
bool setFeedMode(const QString &mode);
