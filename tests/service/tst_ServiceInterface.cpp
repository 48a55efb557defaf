// The client's table of the service interface against the service description that the demo
// service publishes: the same operations in the same order, the same parameters, and the
// SOAPAction and body namespace the client sends are those the description declares.

#include "service/ServiceDescription.h"
#include "service/appserver.h"

// The demo service's own description, as it serves it.
#include "DemoInterface.h"

#include <QHash>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString BaseUrl = QStringLiteral("http://127.0.0.1:1");

struct DescribedOperation
{
    QString name;
    QStringList parameters;
};

// The port type's operations in their order, each with the parts of its input message.
QList<DescribedOperation> describedOperations(const QByteArray &wsdl)
{
    QHash<QString, QStringList> messageParts;
    QList<QPair<QString, QString>> operations;   // name, input message
    QXmlStreamReader xml(wsdl);
    QString message;
    bool inPortType = false;
    QString operation;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("portType"))
            inPortType = false;
        if (!xml.isStartElement())
            continue;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        if (xml.name() == QLatin1String("message")) {
            message = name;
            messageParts[message];
        } else if (xml.name() == QLatin1String("part")) {
            messageParts[message].append(name);
        } else if (xml.name() == QLatin1String("portType")) {
            inPortType = true;
        } else if (inPortType && xml.name() == QLatin1String("operation")) {
            operation = name;
        } else if (inPortType && xml.name() == QLatin1String("input")) {
            const QString input = xml.attributes().value(QLatin1String("message")).toString();
            operations.append({operation, input.mid(input.indexOf(u':') + 1)});
        }
    }
    QList<DescribedOperation> described;
    for (const auto &[name, input] : operations)
        described.append({name, messageParts.value(input)});
    return described;
}

QStringList clientOperationNames()
{
    QStringList names;
    for (const TServiceOperation &operation : ServiceInterface())
        names.append(operation.name);
    return names;
}

} // namespace

class TestServiceInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOperationsInTheSameOrder();
    void sameParameters();
    void actionsAndNamespaceAsDeclared();

private:
    QByteArray m_wsdl;
    QList<DescribedOperation> m_described;
};

void TestServiceInterface::initTestCase()
{
    m_wsdl = serviceDescription(BaseUrl);
    m_described = describedOperations(m_wsdl);
    QVERIFY(!m_described.isEmpty());
}

void TestServiceInterface::sameOperationsInTheSameOrder()
{
    QStringList described;
    for (const DescribedOperation &operation : std::as_const(m_described))
        described.append(operation.name);
    QCOMPARE(clientOperationNames(), described);
}

void TestServiceInterface::sameParameters()
{
    for (const DescribedOperation &described : std::as_const(m_described)) {
        const auto client = std::find_if(ServiceInterface().cbegin(), ServiceInterface().cend(),
                                         [&described](const TServiceOperation &op) { return op.name == described.name; });
        QVERIFY2(client != ServiceInterface().cend(), qPrintable(described.name));
        QVERIFY2(client->parameters == described.parameters, qPrintable(described.name));
    }
}

void TestServiceInterface::actionsAndNamespaceAsDeclared()
{
    // Read by the client's own reader of descriptions.
    const TServiceDescription description = TServiceDescription::parse(m_wsdl);
    QCOMPARE(description.endpoint().toString(), BaseUrl + QStringLiteral("/member/appclient/appserver.php"));
    for (const TServiceOperation &operation : ServiceInterface()) {
        QCOMPARE(SoapActionFor(operation.name), description.soapAction(operation.name));
        QCOMPARE(ServiceNamespace(), description.bodyNamespace(operation.name));
    }
}

QTEST_GUILESS_MAIN(TestServiceInterface)
#include "tst_ServiceInterface.moc"
