/*
 * Reads a WSDL service description in one streaming pass and keeps what a SOAP call needs: the
 * single port's address, and the SOAP action and input body namespace of each operation of that
 * port's binding. parse tracks the element path to place each element, gathers every service and
 * binding first, and matches the port to its binding only at the end. Parsed descriptions are
 * numbered from a shared counter. They can be kept in a process-wide cache keyed by URL and
 * guarded by one mutex.
 */
#include "ServiceDescription.h"

#include "appserver.h"
#include "platform/Error.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QXmlStreamReader>

#include <atomic>

namespace {

const QString WsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString WsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

struct Port
{
    QString binding;   // local name of the binding it uses
    QString location;
};

struct Service
{
    QList<Port> ports;
};

struct BindingOperation
{
    QString soapAction;
    QString bodyNamespace;
};

// "tns:SoapBinding" gives "SoapBinding"; a name with no colon is returned whole.
QString localPart(const QString &qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

// A description nests a handful of levels; a far deeper one is hostile, and its element path
// would cost memory for every level.
constexpr int MaxDepth = 256;

QMutex g_cacheLock;
QHash<QString, TServiceDescription> g_cache;
// Atomic so that descriptions parsed on different threads still get distinct numbers, the first
// being 1.
std::atomic<quint64> g_lastSerial = 0;

} // namespace

TServiceDescription TServiceDescription::parse(const QByteArray &wsdl)
{
    QList<Service> services;
    QHash<QString, QHash<QString, BindingOperation>> bindings;

    // Element path below <definitions>, as "wsdl:name" or "soap:name" entries.
    QStringList path;
    // The binding and operation opened last; the SOAP elements met below them are filed under
    // these names.
    QString binding;
    QString operation;
    QXmlStreamReader xml(wsdl);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty())
                path.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;

        const QString ns = xml.namespaceUri().toString();
        const QString name = xml.name().toString();
        const QString tag = (ns == WsdlNs ? QStringLiteral("wsdl:") : ns == WsdlSoapNs ? QStringLiteral("soap:")
                                                                                         : QStringLiteral("other:"))
            + name;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString parent = path.isEmpty() ? QString() : path.last();
        // The depth of this element: 0 for the root, 1 for its children.
        const int depth = int(path.size());
        path.append(tag);
        if (path.size() > MaxDepth)
            throw Error(QStringLiteral("the service description nests deeper than %1 levels").arg(MaxDepth));

        if (depth == 1 && tag == QLatin1String("wsdl:service")) {
            services.append(Service());
        } else if (depth == 2 && tag == QLatin1String("wsdl:port") && parent == QLatin1String("wsdl:service")) {
            // A port at depth 2 under wsdl:service means that service was appended above, so
            // services.last() exists.
            services.last().ports.append(Port{localPart(attributes.value(QStringLiteral("binding")).toString()), {}});
        } else if (depth == 3 && tag == QLatin1String("soap:address") && parent == QLatin1String("wsdl:port")
                   && path.first() == QLatin1String("wsdl:definitions")) {
            if (!services.isEmpty() && !services.last().ports.isEmpty())
                services.last().ports.last().location = attributes.value(QStringLiteral("location")).toString();
        } else if (depth == 1 && tag == QLatin1String("wsdl:binding")) {
            binding = attributes.value(QStringLiteral("name")).toString();
            // operator[] creates the entry, so a binding or operation with no SOAP details is
            // still listed, with empty fields.
            bindings[binding];
        } else if (depth == 2 && tag == QLatin1String("wsdl:operation") && parent == QLatin1String("wsdl:binding")) {
            operation = attributes.value(QStringLiteral("name")).toString();
            bindings[binding][operation];
        } else if (depth == 3 && tag == QLatin1String("soap:operation") && path.at(1) == QLatin1String("wsdl:binding")) {
            bindings[binding][operation].soapAction = attributes.value(QStringLiteral("soapAction")).toString();
        } else if (depth == 4 && tag == QLatin1String("soap:body") && parent == QLatin1String("wsdl:input")
                   && path.at(1) == QLatin1String("wsdl:binding")) {
            bindings[binding][operation].bodyNamespace = attributes.value(QStringLiteral("namespace")).toString();
        }
    }
    if (xml.hasError())
        throw Error(QStringLiteral("unreadable service description: ") + xml.errorString());
    // Exactly one service with exactly one port is accepted; any other count is an error that
    // names it.
    if (services.size() != 1)
        throw Error(QStringLiteral("the service description holds %1 services").arg(services.size()));
    if (services.first().ports.size() != 1)
        throw Error(QStringLiteral("the service holds %1 ports").arg(services.first().ports.size()));

    const Port &port = services.first().ports.first();
    TServiceDescription description;
    description.m_serial = ++g_lastSerial;
    description.m_endpoint = QUrl(port.location);
    // A missing, malformed or relative location is refused, so m_endpoint is always an absolute
    // URL.
    if (port.location.isEmpty() || !description.m_endpoint.isValid() || description.m_endpoint.isRelative())
        throw Error(QStringLiteral("the service port has no usable address"));
    // A port that names a binding not read gives an empty hash, and so a description with no
    // operations.
    const QHash<QString, BindingOperation> operations = bindings.value(port.binding);
    for (auto it = operations.cbegin(); it != operations.cend(); ++it) {
        description.m_soapActions.insert(it.key(), it.value().soapAction);
        // Only non-empty namespaces are stored, so bodyNamespace falls back to ServiceNamespace()
        // for the rest.
        if (!it.value().bodyNamespace.isEmpty())
            description.m_bodyNamespaces.insert(it.key(), it.value().bodyNamespace);
    }
    return description;
}

QString TServiceDescription::bodyNamespace(const QString &operation) const
{
    return m_bodyNamespaces.value(operation, ServiceNamespace());
}

bool TServiceDescription::cached(const QString &url, TServiceDescription &description)
{
    const QMutexLocker locker(&g_cacheLock);
    const auto it = g_cache.constFind(url);
    if (it == g_cache.constEnd())
        return false;
    // The cached description is copied out under the lock; on a miss the caller's argument is left
    // untouched.
    description = it.value();
    return true;
}

void TServiceDescription::keep(const QString &url, const TServiceDescription &description)
{
    const QMutexLocker locker(&g_cacheLock);
    // insert replaces any description already kept for the same URL.
    g_cache.insert(url, description);
}

void TServiceDescription::forget(const QString &url)
{
    const QMutexLocker locker(&g_cacheLock);
    g_cache.remove(url);
}
