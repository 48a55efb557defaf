/*
 * Finds one key in one section of settings.ini by scanning the file line by line, then builds the
 * download address from the value. A missing file, section or key gives the loopback default.
 */
#include "UpdaterSettings.h"

#include "platform/ProgramFile.h"

#include <QDir>
#include <QFile>

namespace UpdaterSettings {

namespace {

const QString DefaultServiceHost = QStringLiteral("http://127.0.0.1:8080");

QString unquoted(QString value)
{
    value = value.trimmed();
    // Strips one matching pair of quotes, so "abc" becomes abc, while "abc' is kept as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString readSetting(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    QFile in;
    if (!ProgramFile::openForReading(in, file))
        return defaultValue;
    bool inSection = false;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Each header line switches the current section; a header with no ']' leaves inSection
            // false, so the keys under it are ignored.
            inSection = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Lines starting with ';' are skipped as comments. The first matching key in the section
        // wins, and a line whose '=' comes first has no key.
        if (!inSection || line.startsWith(u';'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return unquoted(line.mid(equals + 1));
    }
    return defaultValue;
}

} // namespace

QString serviceHost(const QString &programFolder)
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("settings.ini"));
    QString host = readSetting(file, QStringLiteral("settings"), QStringLiteral("servicehost"), DefaultServiceHost);
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

QUrl downloadUrl(const QString &programFolder)
{
    return QUrl(serviceHost(programFolder) + QStringLiteral("/update/download.php?type=pro"));
}

} // namespace UpdaterSettings
