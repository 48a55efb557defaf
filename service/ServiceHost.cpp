/*
 * Joins a service path onto the host taken from the application settings.
 */
#include "ServiceHost.h"

#include "platform/AppSettings.h"

QString serviceUrl(const QString &path)
{
    return AppSettings::serviceHost() + path;
}
