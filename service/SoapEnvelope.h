#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// SOAP 1.1 rpc/encoded messages of the service interface.
namespace SoapEnvelope {

// The request for an operation as UTF-8 XML: one xsd:string element a parameter, named as in
// the interface, inside an element named after the operation in the body namespace.
QByteArray request(const QString &operation, const QString &bodyNamespace, const QStringList &parameterNames,
                   const QStringList &values);

// The text of the response's result (the first element inside the response element). Throws
// Error on a SOAP fault or an answer that cannot be read.
QString result(const QByteArray &response);

// XML character data with CR written as "&#13;", so that it survives the reader's line-end
// normalisation.
QString escape(const QString &text);

} // namespace SoapEnvelope
