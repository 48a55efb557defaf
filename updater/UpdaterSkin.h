#pragma once

#include <QString>

// The look of the updater's window: the same colours as the client's windows, kept in the
// updater itself since the two programs share no code.
QString updaterStyleSheet();
