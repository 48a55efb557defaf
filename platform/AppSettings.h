#pragma once

#include <QByteArray>
#include <QString>

// The implementer's settings of an installation, kept in "settings.ini" in the program folder
// (section "settings"); every key has a built-in default, so the file may be missing. The file is
// read once, at the first use of a setting, and again only after this process writes a profile
// file: an edit made while the client runs takes effect at the next start.
namespace AppSettings {

QString settingsFile();
QString value(const QString &key, const QString &defaultValue);

// Base address of the research service, such as "http://127.0.0.1:8080" (no trailing "/").
QString serviceHost();
// Base address of the outside real-time quote feed of the index ticker.
QString quoteFeedHost();
// Key of the password scrambler of "marvosk.ini"; never empty (an empty setting gives the key
// that scrambled every stored password so far).
QByteArray scramblerKey();

} // namespace AppSettings
