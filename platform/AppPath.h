#pragma once

#include <QString>

// The program folder with a trailing "/": every file and folder of the client lies under it.
// Set from the executable's folder when the main window is created; tests point it at a
// temporary folder.
extern QString AppPath;

QString programFolderOfExecutable();
