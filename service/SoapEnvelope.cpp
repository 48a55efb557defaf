#include "SoapEnvelope.h"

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
    QString xml = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                      " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                      " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<NS1:%1 xmlns:NS1=\"%2\">")
                      .arg(escape(operation), escape(bodyNamespace));
    for (qsizetype i = 0; i < parameterNames.size(); ++i) {
        const QString &name = parameterNames.at(i);
        xml += u'<' + name + QStringLiteral(" xsi:type=\"xsd:string\">") + escape(values.value(i)) + QStringLiteral("</")
            + name + u'>';
    }
    xml += QStringLiteral("</NS1:%1></SOAP-ENV:Body></SOAP-ENV:Envelope>").arg(escape(operation));
    return xml.toUtf8();
}

QString result(const QByteArray &response)
{
    TSoapResultReader reader;
    reader.addData(response);
    return reader.finish();
}

} // namespace SoapEnvelope
