#pragma once

#include <QString>

class QFont;

// The text that a box of the client shows (its own message boxes, a page's alert, confirm and
// prompt). Such texts often come from the service or a page, of any length and shape; the box
// lays out lines, so bounding the lines bounds the box, and no box outgrows the screen.
namespace BoxText {

// The widest line, and the most lines, of a box's text.
constexpr int LineWidth = 480;
constexpr int MaxLines = 12;

// The text as a box shows it: cut to a message box's length, and kept as written when each of
// its lines fits LineWidth pixels in the font given and there are at most MaxLines of them.
// Otherwise it is broken into lines of at most LineWidth pixels (a word without breaks is
// broken anywhere) and cut after MaxLines lines, the last one ending in an ellipsis.
QString fitted(const QString &text, const QFont &font);

} // namespace BoxText
