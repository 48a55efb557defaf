#include "AppSettings.h"

#include "AppPath.h"
#include "ProfileIni.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>

namespace AppSettings {

QString settingsFile()
{
    return AppPath + QStringLiteral("settings.ini");
}

namespace {

// The key that scrambled every stored password so far; it stands for an empty setting too,
// since an empty key would scramble nothing.
const QByteArray FallbackScramblerKey = QByteArrayLiteral("wump");

// settings.ini as the first use of a setting found it: every setting of the run comes from that
// one read, so a key first used late cannot pick up an edit made meanwhile. It is read again only
// after this process writes a profile file or reads the settings of another folder. The values
// looked up are kept too, since the service host is asked for at every request.
struct Snapshot
{
    QString path;
    quint64 writes = 0;
    bool taken = false;
    QList<QByteArray> lines;
    QHash<QPair<QString, QString>, QString> values;   // (key, default) -> value
};

QMutex g_snapshotLock;
Snapshot g_snapshot;

// The snapshot of this run, taken now when there is none yet. Called with g_snapshotLock held.
Snapshot &currentSnapshot()
{
    const QString file = settingsFile();
    const quint64 writes = ProfileIni::writeCount();
    if (!g_snapshot.taken || g_snapshot.path != file || g_snapshot.writes != writes)
        g_snapshot = Snapshot{file, writes, true, ProfileIni::readLines(file), {}};
    return g_snapshot;
}

} // namespace

QString value(const QString &key, const QString &defaultValue)
{
    const QMutexLocker locker(&g_snapshotLock);
    Snapshot &snapshot = currentSnapshot();
    const QPair<QString, QString> entry(key, defaultValue);
    const auto known = snapshot.values.constFind(entry);
    if (known != snapshot.values.constEnd())
        return known.value();
    const QString read = ProfileIni::read(snapshot.lines, QStringLiteral("settings"), key, defaultValue);
    snapshot.values.insert(entry, read);
    return read;
}

QString serviceHost()
{
    QString host = value(QStringLiteral("servicehost"), QStringLiteral("http://127.0.0.1:8080"));
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

QString quoteFeedHost()
{
    QString host = value(QStringLiteral("quotefeedhost"), QStringLiteral("http://hq.sinajs.cn"));
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

QByteArray scramblerKey()
{
    // Bytes as they stand in the file: the key scrambles bytes, not text.
    const QMutexLocker locker(&g_snapshotLock);
    const QByteArray key = ProfileIni::readBytes(currentSnapshot().lines, "settings", "scramblerkey",
                                                 FallbackScramblerKey);
    return key.isEmpty() ? FallbackScramblerKey : key;
}

} // namespace AppSettings
