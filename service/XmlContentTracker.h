#pragma once

#include <QByteArray>

// Follows the raw bytes of a UTF-8 XML document just far enough to tell whether the bytes
// seen so far end in plain character data: outside markup, comments, CDATA sections,
// processing instructions and entity references, and not inside a multi-byte character or
// a CR LF pair. There an empty comment may be put without changing the document's text.
// A document with a DOCTYPE (or any other <! declaration) is never taken to end in text.
class TXmlContentTracker
{
public:
    void add(const QByteArray &bytes);
    bool endsInText() const;

private:
    enum class State { Text, LessThan, Bang, Tag, Quoted, Comment, CData, Instruction, Entity, Declaration };

    void step(char byte);

    State m_state = State::Text;
    QByteArray m_bang;      // what follows "<!" until it is known to be a comment or a CDATA section
    char m_quote = 0;
    char m_previous = 0;    // the byte before the last one, for the ends "-->", "]]>" and "?>"
    char m_last = 0;
    bool m_sawDeclaration = false;
};
