/*
 * Finds a free loopback port by listening on port 0 and closing the probe as it goes out of scope.
 */
#include "FreePort.h"

#include <QTcpServer>

quint16 freeLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString unusedServiceHost()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(freeLocalPort());
}
