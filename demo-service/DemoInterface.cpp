/*
 * Describes the SOAP interface as a fixed table of operation names with their parameter names, a
 * lookup by name, and a WSDL generator. serviceDescription walks the table three times, once each
 * for messages, port type and binding. All three sections therefore list the same operations in
 * table order. It then adds one service entry whose address is the base URL followed by
 * ServicePath. Every parameter and every reply is declared a plain string in rpc/encoded style.
 */
#include "DemoInterface.h"

#include <QXmlStreamWriter>

const QList<DemoOperation> &demoInterface()
{
    // Built once on first call. The table order is the order of every WSDL section. Each parameter
    // list follows the positions the handlers read; for example, changepassword's newpwd is what
    // changePassword reads as params.value(2).
    static const QList<DemoOperation> operations{
        {"login", {"username", "password"}},
        {"userinfo", {"username", "password"}},
        {"getcontentlist", {"username", "password", "typeid", "page", "pagesize", "where"}},
        {"getcontentlist2", {"username", "password", "typeid", "page", "pagesize", "where"}},
        {"getconlistbykeyword", {"username", "password", "typeid", "page", "pagesize"}},
        {"getcontent", {"username", "password", "arcid"}},
        {"getdescript", {"username", "password", "arcid"}},
        {"changepassword", {"username", "oldpwd", "newpwd"}},
        {"getaccess", {"username", "password", "arcid"}},
        {"getwriterlist", {"username", "password"}},
        {"getcompanylist", {"username", "password"}},
        {"getindexguess", {"username", "password", "qdate"}},
        {"getver", {"username", "password"}},
        {"logout", {"username", "password"}},
        {"getver4pro", {"username", "password"}},
        {"addmystockcode", {"username", "password", "stockcode", "action"}},
        {"getmystockcode", {"username", "password"}},
        {"getcommenddate", {"username", "password", "rettype"}},
        {"getcommendstocklist", {"username", "password", "caltype", "rettype", "date"}},
        {"getquotazip", {"username", "password", "cmd", "para"}},
        {"getkquotazip", {"username", "password", "cmd", "para", "index"}},
        {"getquotazipbyindex", {"username", "password", "cmd", "para", "index"}},
        {"getstocklist4type", {"username", "password", "atype"}},
        {"calrep", {"username", "password", "stockcode"}},
        {"gettechflag", {"username", "password", "stockcode", "tech"}},
    };
    return operations;
}

const DemoOperation *findDemoOperation(const QString &name)
{
    // The search is linear, with exact case-sensitive names. The returned pointer refers into the
    // static table; an unknown name gives nullptr.
    for (const DemoOperation &operation : demoInterface()) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

QByteArray serviceDescription(const QString &baseUrl)
{
    const QString tns = QStringLiteral("urn:Plindor");
    const QString soapEnc = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("definitions"));
    // Namespace declarations must come right after writeStartElement, since they become attributes
    // of this root element. The "soap:" and "xsd:" prefixes written as plain text below rely on
    // them.
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.xmlsoap.org/wsdl/"));
    xml.writeNamespace(QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/"), QStringLiteral("soap"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    xml.writeNamespace(tns, QStringLiteral("tns"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("appserver"));
    xml.writeAttribute(QStringLiteral("targetNamespace"), tns);

    // For login, this writes loginRequest with parts username and password, and loginResponse with
    // a single part named return.
    for (const DemoOperation &operation : demoInterface()) {
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeAttribute(QStringLiteral("name"), operation.name + QStringLiteral("Request"));
        for (const QString &parameter : operation.parameters) {
            // writeEmptyElement leaves the element open for attributes, so both writeAttribute
            // calls must come before the next element starts.
            xml.writeEmptyElement(QStringLiteral("part"));
            xml.writeAttribute(QStringLiteral("name"), parameter);
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("xsd:string"));
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("message"));
        xml.writeAttribute(QStringLiteral("name"), operation.name + QStringLiteral("Response"));
        xml.writeEmptyElement(QStringLiteral("part"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("return"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("xsd:string"));
        xml.writeEndElement();
    }

    xml.writeStartElement(QStringLiteral("portType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("appserverPortType"));
    // Input and output refer to the messages above by their "tns:"-prefixed names. These must stay
    // in step with the names built in the message loop.
    for (const DemoOperation &operation : demoInterface()) {
        xml.writeStartElement(QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("name"), operation.name);
        xml.writeEmptyElement(QStringLiteral("input"));
        xml.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:") + operation.name + QStringLiteral("Request"));
        xml.writeEmptyElement(QStringLiteral("output"));
        xml.writeAttribute(QStringLiteral("message"), QStringLiteral("tns:") + operation.name + QStringLiteral("Response"));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("binding"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("appserverBinding"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("tns:appserverPortType"));
    xml.writeEmptyElement(QStringLiteral("soap:binding"));
    xml.writeAttribute(QStringLiteral("style"), QStringLiteral("rpc"));
    xml.writeAttribute(QStringLiteral("transport"), QStringLiteral("http://schemas.xmlsoap.org/soap/http"));
    for (const DemoOperation &operation : demoInterface()) {
        xml.writeStartElement(QStringLiteral("operation"));
        xml.writeAttribute(QStringLiteral("name"), operation.name);
        xml.writeEmptyElement(QStringLiteral("soap:operation"));
        // soapAction is the target namespace, a '#', then the operation name.
        xml.writeAttribute(QStringLiteral("soapAction"), tns + u'#' + operation.name);
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("rpc"));
        // Input and output bodies are identical: encoded use, the target namespace and the SOAP
        // encoding style.
        for (const QString &direction : {QStringLiteral("input"), QStringLiteral("output")}) {
            xml.writeStartElement(direction);
            xml.writeEmptyElement(QStringLiteral("soap:body"));
            xml.writeAttribute(QStringLiteral("use"), QStringLiteral("encoded"));
            xml.writeAttribute(QStringLiteral("namespace"), tns);
            xml.writeAttribute(QStringLiteral("encodingStyle"), soapEnc);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("service"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("appserver"));
    xml.writeStartElement(QStringLiteral("port"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("appserverPort"));
    xml.writeAttribute(QStringLiteral("binding"), QStringLiteral("tns:appserverBinding"));
    xml.writeEmptyElement(QStringLiteral("soap:address"));
    // The location is plain concatenation with no separator added, so any slash between host and
    // path must come from baseUrl or ServicePath.
    xml.writeAttribute(QStringLiteral("location"), baseUrl + QLatin1String(ServicePath));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement();
    // The preceding writeEndElement closes definitions, and writeEndDocument finishes the document
    // into the byte array.
    xml.writeEndDocument();
    return out;
}
