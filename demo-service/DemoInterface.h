#pragma once

#include <QString>
#include <QStringList>
#include <QList>

// The operations of "appserverPortType" in the order of the interface, with their
// parameter names; the service description and the request parser both read this table.
struct DemoOperation
{
    QString name;
    QStringList parameters;
};

const QList<DemoOperation> &demoInterface();
const DemoOperation *findDemoOperation(const QString &name);

// The service description (WSDL, rpc/encoded, namespace "urn:Plindor") with its endpoint on
// the given base address ("http://127.0.0.1:PORT").
QByteArray serviceDescription(const QString &baseUrl);

inline constexpr char ServicePath[] = "/member/appclient/appserver.php";
