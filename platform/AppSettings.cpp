#include "AppSettings.h"

#include "AppPath.h"
#include "Gbk.h"
#include "ProfileIni.h"

#include <QHash>
#include <QMutex>
#include <QPair>

namespace AppSettings {

QString settingsFile()
{
    return AppPath + QStringLiteral("settings.ini");
}

namespace {

// The settings are read for every service request: the values read are kept until this
// process writes a profile file or reads the settings of another folder. (The installation's
// settings are not changed by other programs while the client runs.)
struct CacheState
{
    QString path;
    quint64 writes = 0;

    bool operator==(const CacheState &other) const { return path == other.path && writes == other.writes; }
};

QMutex g_cacheLock;
CacheState g_cachedState;
QHash<QPair<QString, QString>, QString> g_cachedValues;   // (key, default) -> value

} // namespace

QString value(const QString &key, const QString &defaultValue)
{
    const QString file = settingsFile();
    const CacheState state{file, ProfileIni::writeCount()};
    const QPair<QString, QString> entry(key, defaultValue);
    {
        const QMutexLocker locker(&g_cacheLock);
        if (state == g_cachedState) {
            const auto it = g_cachedValues.constFind(entry);
            if (it != g_cachedValues.constEnd())
                return it.value();
        } else {
            g_cachedState = state;
            g_cachedValues.clear();
        }
    }
    const QString read = ProfileIni::read(file, QStringLiteral("settings"), key, defaultValue);
    const QMutexLocker locker(&g_cacheLock);
    if (state == g_cachedState)
        g_cachedValues.insert(entry, read);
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
    return ProfileIni::readBytes(settingsFile(), "settings", "scramblerkey", "wump");
}

} // namespace AppSettings
