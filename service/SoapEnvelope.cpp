#include "SoapEnvelope.h"

#include "platform/Error.h"

#include <QXmlStreamReader>

namespace {

const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString InstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Moves the reader to the next start element inside the current element; false at its end.
bool nextChildElement(QXmlStreamReader &xml)
{
    return xml.readNextStartElement();
}

QString faultText(QXmlStreamReader &xml)
{
    QString code;
    QString text;
    while (nextChildElement(xml)) {
        if (xml.name() == QLatin1String("faultcode"))
            code = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == QLatin1String("faultstring"))
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }
    return code + QStringLiteral(": ") + text;
}

} // namespace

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
    QXmlStreamReader xml(response);
    if (!xml.readNextStartElement() || xml.namespaceUri() != EnvelopeNs || xml.name() != QLatin1String("Envelope"))
        throw Error(QStringLiteral("the answer is not a SOAP envelope"));
    while (nextChildElement(xml)) {
        if (xml.namespaceUri() != EnvelopeNs || xml.name() != QLatin1String("Body")) {
            xml.skipCurrentElement();
            continue;
        }
        if (!nextChildElement(xml))
            break;
        if (xml.namespaceUri() == EnvelopeNs && xml.name() == QLatin1String("Fault"))
            throw Error(QStringLiteral("SOAP fault ") + faultText(xml));
        // The response element; its first child is the result.
        if (!nextChildElement(xml))
            return QString();
        if (xml.attributes().value(InstanceNs, QStringLiteral("nil")) == QLatin1String("true"))
            return QString();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.hasError())
            break;
        return text;
    }
    throw Error(QStringLiteral("unreadable SOAP answer: ")
                + (xml.hasError() ? xml.errorString() : QStringLiteral("no body")));
}

} // namespace SoapEnvelope
