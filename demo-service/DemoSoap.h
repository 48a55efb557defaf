#pragma once

#include "DemoRegistry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading a SOAP 1.1 rpc request and writing its answer.
struct SoapRequest
{
    bool valid = false;
    QString error;          // why the envelope could not be read
    QString operation;      // local name of the Body's first element
    QStringList params;     // in the order of the interface, matched by element name
};

SoapRequest parseSoapRequest(const QByteArray &envelope);
QByteArray soapResponse(const QString &operation, const QString &result);
QByteArray soapFault(const QString &faultCode, const QString &faultString);

// XML text escaping that keeps CR, which an XML reader would otherwise turn into LF.
QString xmlEscape(const QString &text);
