#pragma once

#include "ShareUnit.h"
#include "XmlContentTracker.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

// Reads the result text of a SOAP response as its bytes arrive, without recursion and without
// keeping the bytes: only the result text grows. (The XML reader keeps a run of text whole until
// it ends; where the bytes received end in text, an empty comment makes it hand the text over,
// so that a long result is not held twice.) Nesting deeper than MaxDepth makes the answer
// unreadable, so a hostile answer can neither exhaust the stack nor hide a huge tree; so does a
// result longer than MaxResultLength.
class TSoapResultReader
{
public:
    static constexpr int MaxDepth = 256;
    // A result of more characters cannot fit the reply buffer (a character takes at least one
    // byte there, a pair of surrogates at least one), so reading stops at once.
    static constexpr qsizetype MaxResultLength = 2 * ReplyBufferBytes;

    // Reads as far as the bytes given so far allow. Throws Error on a SOAP fault or on an
    // answer that cannot be read (malformed, too deeply nested, no envelope).
    void addData(const QByteArray &bytes);
    // True once the result has been read whole; later bytes are ignored.
    bool isComplete() const { return m_state == State::Done; }
    // Call when all bytes have arrived: the result text. Throws Error when the answer ended
    // before its result (cut off, no body) or on the errors of addData.
    QString finish();
    // Ready for the next answer, as a new reader (but without making the XML reader anew).
    void reset();

private:
    enum class State { Envelope, InEnvelope, InBody, InResponse, InResult, InFault, Done };

    void readTokens();
    bool mayInsertComment() const;
    void startElement();
    void endElement();
    void addText();
    [[noreturn]] void unreadable(const QString &why) const;

    QXmlStreamReader m_xml;
    TXmlContentTracker m_content;
    bool m_started = false;
    bool m_startsWithMarkup = false;   // no byte order mark, no UTF-16
    State m_state = State::Envelope;
    int m_depth = 0;        // depth of the element the reader is in; the envelope is 1
    int m_skipUntil = 0;    // inside an element that does not matter, when not 0: its depth
    QString m_result;
    QString m_faultCode;
    QString m_faultText;
    QString *m_faultField = nullptr;   // the fault part whose text is being read
    int m_faultFieldDepth = 0;
};
