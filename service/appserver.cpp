/*
 * Holds the service interface as a static table built on first use. FindDispatchedOperation scans
 * it in table order for a dispatched entry whose name matches the lower-cased argument. The
 * pointer it returns points into that table, which lives until the program ends. ServiceNamespace
 * and SoapActionFor build the registration strings from the one namespace constant.
 */
#include "appserver.h"

#include "ReplyText.h"

const QList<TServiceOperation> &ServiceInterface()
{
    // A function-local static, so C++ initialises it once, thread-safely, on first call. Entries
    // without a third value take dispatched's default of true.
    static const QList<TServiceOperation> operations{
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
        {"getver", {"username", "password"}, false},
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

const TServiceOperation *FindDispatchedOperation(const QString &name)
{
    // Only the argument needs lowering, since table names are stored in lower case; "GetContent"
    // thus matches "getcontent".
    const QString lower = AsciiLower(name);
    for (const TServiceOperation &operation : ServiceInterface()) {
        // "getver" fails the dispatched test, so even its exact name gives nullptr.
        if (operation.dispatched && operation.name == lower)
            return &operation;
    }
    return nullptr;
}

QString ServiceNamespace()
{
    return QStringLiteral("urn:Plindor");
}

QString SoapActionFor(const QString &operation)
{
    // For example, "login" gives "urn:Plindor#login".
    return ServiceNamespace() + u'#' + operation;
}

