/*
 * Runs a state machine over the XML tokens of a SOAP answer. addData feeds bytes and reads
 * whatever tokens they complete. startElement, endElement and addText then move by depth through
 * envelope, body, response and result, or through a fault. The envelope is depth 1, the body 2,
 * the response or fault 3, and the result or a fault part 4. Elements of no interest are passed
 * over by depth alone, and reset must come between answers when one reader is reused.
 */
#include "SoapResultReader.h"

#include "platform/Error.h"

namespace {

// The SOAP 1.1 envelope namespace that Envelope, Body and Fault must carry.
const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// The XML Schema instance namespace, for the result's nil attribute.
const QString InstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

} // namespace

void TSoapResultReader::addData(const QByteArray &bytes)
{
    if (m_state == State::Done)
        return;
    if (!m_started && !bytes.isEmpty()) {
        m_started = true;
        // Only the first non-empty piece decides this: a byte order mark or UTF-16 would put
        // another byte first, and then no comment is ever inserted.
        m_startsWithMarkup = bytes.front() == '<';
    }
    m_content.add(bytes);
    m_xml.addData(bytes);
    readTokens();
    // The empty comment makes the XML reader hand over the text it holds back, so a long result
    // moves into m_result piece by piece.
    if (mayInsertComment()) {
        m_xml.addData(QByteArrayLiteral("<!---->"));
        readTokens();
    }
}

bool TSoapResultReader::mayInsertComment() const
{
    if (m_state == State::Envelope || m_state == State::Done || !m_startsWithMarkup || !m_content.endsInText())
        return false;
    // The inserted bytes are only added when the document is read as UTF-8, whether declared or by
    // default.
    const QStringView encoding = m_xml.documentEncoding();
    return encoding.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

QString TSoapResultReader::finish()
{
    // The last piece may have left tokens unread; a premature end counts as an error only here,
    // where no more bytes come.
    readTokens();
    if (m_state == State::Done)
        return std::move(m_result);
    if (m_state == State::Envelope && m_depth == 0 && !m_xml.hasError())
        unreadable(QStringLiteral("no envelope"));
    unreadable(QStringLiteral("the answer ends before its result"));
}

void TSoapResultReader::reset()
{
    // The XML reader object is kept, and every other field returns to its starting value.
    m_xml.clear();
    m_content = TXmlContentTracker();
    m_started = false;
    m_startsWithMarkup = false;
    m_state = State::Envelope;
    m_depth = 0;
    m_skipUntil = 0;
    m_result.clear();
    m_faultCode.clear();
    m_faultText.clear();
    m_faultField = nullptr;
    m_faultFieldDepth = 0;
}

void TSoapResultReader::readTokens()
{
    while (m_state != State::Done && !m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            startElement();
            break;
        case QXmlStreamReader::EndElement:
            endElement();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            addText();
            break;
        default:
            break;
        }
    }
    // Running out of bytes is no error while more may come.
    if (m_state != State::Done && m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        unreadable(m_xml.errorString());
}

void TSoapResultReader::startElement()
{
    // Skipped elements are counted too, so the limit holds inside them: the 257th level throws.
    ++m_depth;
    if (m_depth > MaxDepth)
        unreadable(QStringLiteral("elements nested deeper than %1").arg(MaxDepth));
    if (m_skipUntil != 0)
        return;
    const bool soapNs = m_xml.namespaceUri() == EnvelopeNs;
    switch (m_state) {
    case State::Envelope:
        // A wrong root throws its own message, without the unreadable prefix.
        if (!soapNs || m_xml.name() != QLatin1String("Envelope"))
            throw Error(QStringLiteral("the answer is not a SOAP envelope"));
        m_state = State::InEnvelope;
        break;
    case State::InEnvelope:
        if (soapNs && m_xml.name() == QLatin1String("Body"))
            m_state = State::InBody;
        else
            m_skipUntil = m_depth;
        break;
    case State::InBody:
        // The first element of the body: a fault, or the response element.
        m_state = soapNs && m_xml.name() == QLatin1String("Fault") ? State::InFault : State::InResponse;
        break;
    case State::InResponse:
        // The response's first child is the result.
        if (m_xml.attributes().value(InstanceNs, QStringLiteral("nil")) == QLatin1String("true"))
            m_state = State::Done;
        else
            m_state = State::InResult;
        break;
    case State::InFault:
        if (m_faultField)
            break;
        if (m_xml.name() == QLatin1String("faultcode"))
            m_faultField = &m_faultCode;
        else if (m_xml.name() == QLatin1String("faultstring"))
            m_faultField = &m_faultText;
        else
            m_skipUntil = m_depth;
        m_faultFieldDepth = m_depth;
        break;
    case State::InResult:
    case State::Done:
        break;
    }
}

void TSoapResultReader::endElement()
{
    const int depth = m_depth--;
    if (m_skipUntil != 0) {
        // Only the skipped element's own end tag ends the skip; deeper ones close inside it.
        if (depth == m_skipUntil)
            m_skipUntil = 0;
        return;
    }
    switch (m_state) {
    case State::InEnvelope:
        unreadable(QStringLiteral("no body"));
    case State::InBody:
        unreadable(QStringLiteral("an empty body"));
    case State::InResponse:   // a response without a result
    case State::InResult:
        // Depth 4 means the result is closing, and 3 means the response is closing without a
        // result. A deeper end belongs to an element nested in the result, whose text still
        // counts.
        if (depth <= 4)
            m_state = State::Done;
        break;
    case State::InFault:
        if (m_faultField && depth == m_faultFieldDepth)
            m_faultField = nullptr;
        else if (depth == 3)
            throw Error(QStringLiteral("SOAP fault ") + m_faultCode + QStringLiteral(": ") + m_faultText);
        break;
    case State::Envelope:
    case State::Done:
        break;
    }
}

void TSoapResultReader::addText()
{
    if (m_skipUntil != 0)
        return;
    if (m_state == State::InResult) {
        m_result += m_xml.text();
        // The cap is 2 × 2,048,000 = 4,096,000 characters, checked after each piece of text.
        if (m_result.size() > MaxResultLength)
            unreadable(QStringLiteral("a result longer than %1 characters").arg(MaxResultLength));
    }
    else if (m_state == State::InFault && m_faultField)
        *m_faultField += m_xml.text();
}

void TSoapResultReader::unreadable(const QString &why) const
{
    throw Error(QStringLiteral("unreadable SOAP answer: ") + why);
}
