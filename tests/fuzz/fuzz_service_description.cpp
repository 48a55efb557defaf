// The service description (WSDL) the client reads before its first request.

#include "FuzzCheck.h"
#include "platform/Error.h"
#include "service/ServiceDescription.h"
#include "service/SoapEnvelope.h"
#include "service/appserver.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Attribute text from the fuzzer's bytes: printable ASCII only, so that attribute-value
// normalisation of the XML reader leaves it as it is.
QString attributeText(FuzzedDataProvider &input)
{
    QString text;
    for (const char c : input.ConsumeRandomLengthString(40)) {
        if (c >= 0x20 && c < 0x7F)
            text += QChar(c);
    }
    return text;
}

QByteArray description(const QString &location, const QString &operation, const QString &action,
                       const QString &bodyNamespace)
{
    const auto e = [](const QString &text) { return SoapEnvelope::escape(text); };
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\""
               " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:tns=\"urn:Plindor\">"
               "<binding name=\"appserverBinding\" type=\"tns:appserverPortType\">"
               "<soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
               "<operation name=\"%2\"><soap:operation soapAction=\"%3\" style=\"rpc\"/>"
               "<input><soap:body use=\"encoded\" namespace=\"%4\"/></input></operation>"
               "</binding>"
               "<service name=\"appserver\"><port name=\"appserverPort\" binding=\"tns:appserverBinding\">"
               "<soap:address location=\"%1\"/></port></service>"
               "</definitions>")
        .arg(e(location), e(operation), e(action), e(bodyNamespace))
        .toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A hostile description: read, or refused with Error; what is read has an absolute address.
    try {
        const TServiceDescription read = TServiceDescription::parse(fuzzBytes(data, size));
        FUZZ_CHECK(read.endpoint().isValid() && !read.endpoint().isRelative());
    } catch (const Error &) {
    }

    // A well-formed description gives back what it declares.
    FuzzedDataProvider input(data, size);
    const QString location = QStringLiteral("http://") + attributeText(input);
    const QString operation = attributeText(input);
    const QString action = attributeText(input);
    const QString bodyNamespace = attributeText(input);
    const QUrl endpoint(location);
    try {
        const TServiceDescription read = TServiceDescription::parse(description(location, operation, action,
                                                                                bodyNamespace));
        FUZZ_CHECK(endpoint.isValid() && !endpoint.isRelative());
        FUZZ_CHECK(read.endpoint() == endpoint);
        FUZZ_CHECK(read.soapAction(operation) == action);
        FUZZ_CHECK(read.bodyNamespace(operation) == (bodyNamespace.isEmpty() ? ServiceNamespace() : bodyNamespace));
    } catch (const Error &) {
        // Only an address that is no absolute URL is refused.
        FUZZ_CHECK(!endpoint.isValid() || endpoint.isRelative());
    }
    return 0;
}
