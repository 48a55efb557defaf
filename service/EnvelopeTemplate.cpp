/*
 * Builds SOAP requests in two steps. The constructor assembles the fixed head, the opening and
 * closing tag of each parameter and the tail once, and records their total length. fill then
 * reserves that length plus three bytes per value character and writes the head, each tag pair
 * around its escaped value, and the tail. appendEscaped copies the UTF-8 text in runs, breaking
 * only at the five bytes that need an entity.
 */
#include "EnvelopeTemplate.h"

namespace {

constexpr char EnvelopeHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">";

bool needsEscape(char byte)
{
    // CR is included because an XML reader turns a literal CR into LF; ">" and the quote are
    // escaped as well.
    return byte == '<' || byte == '>' || byte == '&' || byte == '"' || byte == '\r';
}

} // namespace

TEnvelopeTemplate::TEnvelopeTemplate(const QString &operation, const QString &bodyNamespace,
                                     const QStringList &parameterNames)
{
    m_head = EnvelopeHead;
    m_head += "<NS1:";
    appendEscaped(m_head, operation);
    m_head += " xmlns:NS1=\"";
    appendEscaped(m_head, bodyNamespace);
    m_head += "\">";
    for (const QString &name : parameterNames) {
        const QByteArray tag = name.toUtf8();
        // The parameter name goes into both tags as its UTF-8 bytes, as given.
        m_opening.append('<' + tag + " xsi:type=\"xsd:string\">");
        m_closing.append("</" + tag + '>');
    }
    m_tail = "</NS1:";
    appendEscaped(m_tail, operation);
    m_tail += "></SOAP-ENV:Body></SOAP-ENV:Envelope>";

    // m_fixedSize counts every byte fill writes apart from the values themselves.
    m_fixedSize = m_head.size() + m_tail.size();
    for (qsizetype i = 0; i < m_opening.size(); ++i)
        m_fixedSize += m_opening.at(i).size() + m_closing.at(i).size();
}

QByteArray TEnvelopeTemplate::fill(const QStringList &values) const
{
    qsizetype size = m_fixedSize;
    // Only values that have a slot are counted, since extra ones are left out: with two names and
    // three values, only the first two lengths times three are added.
    for (qsizetype i = 0; i < m_opening.size() && i < values.size(); ++i)
        size += values.at(i).size() * 3;   // the longest UTF-8 form; escapes are rare
    QByteArray xml;
    xml.reserve(size);
    xml += m_head;
    for (qsizetype i = 0; i < m_opening.size(); ++i) {
        xml += m_opening.at(i);
        // A missing value leaves an empty element between the two tags.
        if (i < values.size())
            appendEscaped(xml, values.at(i));
        xml += m_closing.at(i);
    }
    xml += m_tail;
    return xml;
}

void TEnvelopeTemplate::appendEscaped(QByteArray &out, const QString &text)
{
    // The characters escaped are ASCII, so escaping the UTF-8 bytes escapes the text.
    const QByteArray utf8 = text.toUtf8();
    // plainFrom marks the start of the run not yet copied, and each escaped byte first flushes
    // that run. For "a<b", "a" is copied, "&lt;" written, and the final append copies "b".
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char byte = utf8.at(i);
        if (!needsEscape(byte))
            continue;
        out.append(utf8.constData() + plainFrom, i - plainFrom);
        switch (byte) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        // Only CR reaches the default, since needsEscape admits just these five bytes.
        default: out += "&#13;"; break;
        }
        plainFrom = i + 1;
    }
    out.append(utf8.constData() + plainFrom, utf8.size() - plainFrom);
}
