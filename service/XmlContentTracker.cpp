/*
 * Runs a byte-at-a-time state machine over XML fed in chunks by add, so its state carries across
 * chunk boundaries. endsInText reads only the current state, the declaration flag and the last
 * byte. m_last and m_previous hold the two latest bytes, which the closing tests for comments,
 * CDATA and instructions need.
 */
#include "XmlContentTracker.h"

namespace {

// Matched one byte at a time in m_bang after "<!".
const QByteArray CDataStart("[CDATA[");

} // namespace

void TXmlContentTracker::add(const QByteArray &bytes)
{
    for (const char byte : bytes)
        step(byte);
}

bool TXmlContentTracker::endsInText() const
{
    const auto last = static_cast<unsigned char>(m_last);
    // The last byte must be ASCII and not CR. That way the point is neither inside a UTF-8
    // sequence nor between CR and LF.
    return !m_sawDeclaration && m_state == State::Text && last < 0x80 && m_last != '\r';
}

void TXmlContentTracker::step(char byte)
{
    switch (m_state) {
    case State::Text:
        if (byte == '<')
            m_state = State::LessThan;
        else if (byte == '&')
            m_state = State::Entity;
        break;
    case State::LessThan:
        if (byte == '!') {
            m_state = State::Bang;
            m_bang.clear();
        } else {
            // Any other byte after '<' starts a tag, including the '/' of an end tag.
            m_state = byte == '?' ? State::Instruction : State::Tag;
        }
        break;
    case State::Bang:
        m_bang += byte;
        if (m_bang == "--") {
            m_state = State::Comment;
            // Without this, "<!-->" would close at once, its opening dashes taken as the closing
            // ones.
            byte = 0;   // the dashes that open a comment do not close it
        } else if (m_bang == CDataStart) {
            m_state = State::CData;
        } else if (!(QByteArray("--").startsWith(m_bang) || CDataStart.startsWith(m_bang))) {
            m_state = State::Declaration;
            m_sawDeclaration = true;
        }
        break;
    case State::Tag:
        if (byte == '"' || byte == '\'') {
            m_quote = byte;
            m_state = State::Quoted;
        } else if (byte == '>') {
            m_state = State::Text;
        }
        break;
    case State::Quoted:
        if (byte == m_quote)
            m_state = State::Tag;
        break;
    case State::Comment:
        if (byte == '>' && m_last == '-' && m_previous == '-')
            m_state = State::Text;
        break;
    case State::CData:
        if (byte == '>' && m_last == ']' && m_previous == ']')
            m_state = State::Text;
        break;
    case State::Instruction:
        if (byte == '>' && m_last == '?')
            m_state = State::Text;
        break;
    case State::Entity:
        if (byte == ';')
            m_state = State::Text;
        break;
    case State::Declaration:
        break;
    }
    m_previous = m_last;
    m_last = byte;
}
