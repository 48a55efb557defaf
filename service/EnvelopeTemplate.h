#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The SOAP 1.1 rpc/encoded request of one operation with its fixed parts made once: the head
// up to the operation's element, the tags around each parameter and the tail, all UTF-8. A
// request thread keeps one an operation, so a call only writes its values in.
class TEnvelopeTemplate
{
public:
    TEnvelopeTemplate() = default;
    TEnvelopeTemplate(const QString &operation, const QString &bodyNamespace, const QStringList &parameterNames);

    // The request with the values (escaped) in the order of the parameter names; missing
    // values are empty, extra ones left out.
    QByteArray fill(const QStringList &values) const;

    // XML character data as UTF-8, with CR written as "&#13;" so that it survives the reader's
    // line-end normalisation.
    static void appendEscaped(QByteArray &out, const QString &text);

private:
    QByteArray m_head;
    QList<QByteArray> m_opening;   // "<name xsi:type=\"xsd:string\">" a parameter
    QList<QByteArray> m_closing;   // "</name>" a parameter
    QByteArray m_tail;
    qsizetype m_fixedSize = 0;
};
