#pragma once

// Registers the signal-link schemes that the service's pages navigate to ("plindor",
// "opendp", "openxg", "openbao", "openniugu", "openzanji", "openbz", "openzd"), so that the
// browser reports those navigations (also script-driven ones) instead of dropping them.
// Must run before the QApplication is created; later calls do nothing.
void registerClientUrlSchemes();
