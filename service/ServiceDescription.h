#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

// What the client takes from the service description (WSDL): the endpoint of its one service
// and port, and per operation the SOAPAction and the namespace of the rpc body that the
// port's binding declares.
class TServiceDescription
{
public:
    // Reads a description; throws Error when it cannot be read, or when it does not hold
    // exactly one service with exactly one port that has an address.
    static TServiceDescription parse(const QByteArray &wsdl);

    QUrl endpoint() const { return m_endpoint; }
    // Empty when the binding declares none.
    QString soapAction(const QString &operation) const { return m_soapActions.value(operation); }
    // The body namespace of the operation, or the interface's own namespace.
    QString bodyNamespace(const QString &operation) const;
    // Tells one reading of a description from any other: what is made from a description may
    // be kept for as long as the description in use has the same serial. 0 for none read.
    quint64 serial() const { return m_serial; }

    // One description is read for the run and kept; a failed request forgets it so that the
    // next request reads it again. Safe to use from any thread.
    static bool cached(const QString &url, TServiceDescription &description);
    static void keep(const QString &url, const TServiceDescription &description);
    static void forget(const QString &url);

private:
    QUrl m_endpoint;
    QHash<QString, QString> m_soapActions;
    QHash<QString, QString> m_bodyNamespaces;
    quint64 m_serial = 0;
};
