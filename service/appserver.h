#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The service interface "appserverPortType": every parameter and every result is text.
struct TServiceOperation
{
    QString name;            // lower case, as the service knows it
    QStringList parameters;  // in the order of the interface
    bool dispatched = true;  // false: declared, but the request thread does not know it
};

// The 25 operations in the order of the interface.
const QList<TServiceOperation> &ServiceInterface();

// The dispatched operation whose name equals the given one after lower-casing its ASCII
// letters, or nullptr ("getver" and unknown names).
const TServiceOperation *FindDispatchedOperation(const QString &name);

// Registration data of the interface.
QString ServiceNamespace();          // "urn:Plindor"
QString SoapActionFor(const QString &operation);  // "urn:Plindor#" + operation
