#pragma once

#include <QString>

// The font names the windows draw with ("宋体", "ARIAL"), and the installed fonts that stand in
// for them.
namespace FontMapping {

// The installed CJK face that stands in for "宋体", for windows that set a font of their own.
QString cjkFamily();

// Maps "宋体" and "ARIAL" to installed fonts. The client runs it once at start-up, before any
// window is built: a font measured before it resolves to whatever the system picks.
void install();

} // namespace FontMapping
