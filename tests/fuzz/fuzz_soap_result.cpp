// The SOAP reader: the result text of a response and the fault it may carry instead.

#include "FuzzCheck.h"
#include "platform/Error.h"
#include "service/SoapEnvelope.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringList>

namespace {

// Characters XML 1.0 can carry.
bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

QString xmlText(const QString &text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (isXmlCharacter(c))
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A hostile answer: its result, or Error; a fault is always an Error.
    const QByteArray answer = fuzzBytes(data, size);
    try {
        SoapEnvelope::result(answer);
    } catch (const Error &) {
    }

    // A response written the way the client writes its requests gives back its text whole,
    // carriage returns, markup characters and all.
    FuzzedDataProvider input(data, size);
    const QString text = xmlText(QString::fromStdString(input.ConsumeRemainingBytesAsString()));
    const QByteArray response = SoapEnvelope::request(QStringLiteral("loginResponse"), QStringLiteral("urn:Plindor"),
                                                      {QStringLiteral("return")}, {text});
    QString back;
    try {
        back = SoapEnvelope::result(response);
    } catch (const Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(back == text);

    // The same text as a fault's string is never taken for a result.
    const QByteArray fault = SoapEnvelope::request(QStringLiteral("Fault"),
                                                   QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"),
                                                   {QStringLiteral("faultcode"), QStringLiteral("faultstring")},
                                                   {QStringLiteral("SOAP-ENV:Server"), text});
    bool refused = false;
    try {
        SoapEnvelope::result(fault);
    } catch (const Error &error) {
        refused = true;
        FUZZ_CHECK(error.message().endsWith(text));
    }
    FUZZ_CHECK(refused);
    return 0;
}
