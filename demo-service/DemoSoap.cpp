/*
 * Reads a SOAP rpc request with a streaming XML reader and builds the response and fault envelopes
 * as UTF-8 bytes. parseSoapRequest skips everything up to the Body in the envelope namespace and
 * takes the first element inside it as the operation. It then collects the text of that element's
 * direct children by local name and orders the values by the parameter list findDemoOperation
 * gives. soapResponse and soapFault wrap their escaped text in the same envelope, which declares
 * the xsi prefix their markup uses.
 */
#include "DemoSoap.h"

#include "DemoInterface.h"

#include <QHash>
#include <QXmlStreamReader>

namespace {
// The reader compares against namespaceUri, so any prefix bound to this URI is accepted.
const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

QByteArray envelope(const QString &body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
                           " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                           "<SOAP-ENV:Body>")
            + body + QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>"))
        .toUtf8();
}
} // namespace

QString xmlEscape(const QString &text)
{
    QString out;
    // An eighth extra leaves room for entities growing the text.
    out.reserve(text.size() + text.size() / 8);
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

SoapRequest parseSoapRequest(const QByteArray &data)
{
    SoapRequest request;
    QXmlStreamReader xml(data);
    bool inBody = false;
    QHash<QString, QString> values;
    int depthInOperation = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Elements before the Body, including any Header entries, are skipped without being
            // read.
            if (!inBody) {
                if (xml.namespaceUri() == EnvelopeNs && xml.name() == QLatin1String("Body"))
                    inBody = true;
                continue;
            }
            // Only the local name is kept, so the operation's namespace and prefix are ignored.
            if (request.operation.isEmpty()) {
                request.operation = xml.name().toString();
                depthInOperation = 1;
                continue;
            }
            // readElementText with IncludeChildElements consumes the whole child, nested elements
            // included, so the reader never goes deeper. That is why depthInOperation never
            // changes. A repeated child name keeps its last value.
            if (depthInOperation == 1) {
                const QString name = xml.name().toString();
                values.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements));
            }
        } else if (token == QXmlStreamReader::EndElement && inBody && !request.operation.isEmpty()
                   && xml.name() == request.operation) {
            // Reading stops at the operation's end tag, so malformed content after it is never
            // reported.
            break;
        }
    }
    if (xml.hasError()) {
        request.error = xml.errorString();
        return request;
    }
    if (request.operation.isEmpty()) {
        request.error = QStringLiteral("no operation in the SOAP body");
        return request;
    }
    // An unknown operation still counts as valid, with no params; finding its handler is left to
    // the caller. A parameter absent from the envelope becomes an empty string through
    // values.value.
    if (const DemoOperation *operation = findDemoOperation(request.operation)) {
        for (const QString &parameter : operation->parameters)
            request.params.append(values.value(parameter));
    }
    request.valid = true;
    return request;
}

QByteArray soapResponse(const QString &operation, const QString &result)
{
    // Only the result is escaped; the operation name goes in unescaped as both element names.
    return envelope(QStringLiteral("<ns1:%1Response xmlns:ns1=\"urn:Plindor\">"
                                   "<return xsi:type=\"xsd:string\">%2</return></ns1:%1Response>")
                        .arg(operation, xmlEscape(result)));
}

QByteArray soapFault(const QString &faultCode, const QString &faultString)
{
    return envelope(QStringLiteral("<SOAP-ENV:Fault><faultcode>%1</faultcode><faultstring>%2</faultstring>"
                                   "</SOAP-ENV:Fault>")
                        .arg(xmlEscape(faultCode), xmlEscape(faultString)));
}
