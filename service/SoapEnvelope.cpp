/*
 * Builds and reads whole SOAP messages in one step, reusing the envelope template and the
 * streaming result reader that the request thread also uses.
 */
#include "SoapEnvelope.h"

#include "EnvelopeTemplate.h"
#include "SoapResultReader.h"

namespace SoapEnvelope {

QString escape(const QString &text)
{
    QByteArray out;
    // The escaping writes UTF-8 bytes, which are turned back into text here.
    TEnvelopeTemplate::appendEscaped(out, text);
    return QString::fromUtf8(out);
}

QByteArray request(const QString &operation, const QString &bodyNamespace, const QStringList &parameterNames,
                   const QStringList &values)
{
    return TEnvelopeTemplate(operation, bodyNamespace, parameterNames).fill(values);
}

QString result(const QByteArray &response)
{
    TSoapResultReader reader;
    reader.addData(response);
    return reader.finish();
}

} // namespace SoapEnvelope
