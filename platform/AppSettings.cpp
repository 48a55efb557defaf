#include "AppSettings.h"

#include "AppPath.h"
#include "Gbk.h"
#include "ProfileIni.h"

namespace AppSettings {

QString settingsFile()
{
    return AppPath + QStringLiteral("settings.ini");
}

QString value(const QString &key, const QString &defaultValue)
{
    return ProfileIni::read(settingsFile(), QStringLiteral("settings"), key, defaultValue);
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
