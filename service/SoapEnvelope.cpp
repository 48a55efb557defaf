#include "SoapEnvelope.h"

#include "EnvelopeTemplate.h"
#include "SoapResultReader.h"

namespace SoapEnvelope {

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += c;
        }
    }
    return out;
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
