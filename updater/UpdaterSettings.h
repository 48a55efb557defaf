#pragma once

#include <QString>
#include <QUrl>

// The one setting the updater needs, read from "settings.ini" in the program folder with the
// rules of the INI profile strings the client writes it with: section and key matched without
// regard to letter case, blanks at both ends and one pair of enclosing quotes dropped.
// The updater shares no code with the client, hence its own small reader.
namespace UpdaterSettings {

// Base address of the research service, such as "http://127.0.0.1:8080" (no trailing "/").
QString serviceHost(const QString &programFolder);

// Where the new client executable is downloaded from.
QUrl downloadUrl(const QString &programFolder);

} // namespace UpdaterSettings
