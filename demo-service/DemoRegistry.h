#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>

// The demo service answers two kinds of requests: SOAP operations of the interface
// "appserverPortType", and plain HTTP GETs of pages, files and feeds. Each source file of
// the demo registers what it serves with a static DemoRegistration object, so adding an
// operation or a page touches only the file that implements it.

struct SoapAnswer
{
    QString text;          // the operation's result text
    bool fault = false;    // answer with a SOAP fault instead
    QString faultString;

    static SoapAnswer ok(const QString &text) { return {text, false, {}}; }
    static SoapAnswer failure(const QString &why) { return {{}, true, why}; }
};

// params are the operation's parameters in the order of the interface, matched by name from
// the request envelope; a parameter missing from the envelope is an empty text.
using SoapHandler = std::function<SoapAnswer(const QStringList &params)>;

struct PageRequest
{
    QString path;           // URL path, e.g. "/member/reg_mobi.php"
    QUrlQuery query;
    QByteArray body;
    QByteArray method;      // "GET", "POST"
    QString baseUrl;        // "http://127.0.0.1:PORT", for pages that link back to the demo
};

struct PageAnswer
{
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool never = false;     // keep the connection open and never answer (time-out checks)
    // A body given piece by piece with status 200 and no length, for endless and trickling
    // answers: each piece goes out when the one before has left (pieceIntervalMs 0) or one piece
    // every pieceIntervalMs. An empty piece ends the body and closes the connection; a client
    // that hangs up ends it as well.
    std::function<QByteArray()> nextPiece = {};
    int pieceIntervalMs = 0;

    static PageAnswer html(const QString &text) { return {200, "text/html; charset=utf-8", text.toUtf8(), {}}; }
    static PageAnswer notFound() { return {404, "text/plain", "not found", {}}; }
    static PageAnswer stream(const QByteArray &contentType, std::function<QByteArray()> next, int intervalMs)
    {
        PageAnswer answer{200, contentType, {}, {}};
        answer.nextPiece = std::move(next);
        answer.pieceIntervalMs = intervalMs;
        return answer;
    }
    static PageAnswer noAnswer()
    {
        PageAnswer answer;
        answer.never = true;
        return answer;
    }
};

using PageHandler = std::function<PageAnswer(const PageRequest &request)>;

class DemoRegistry
{
public:
    static DemoRegistry &instance();

    void addOperation(const QString &name, SoapHandler handler);
    // A path ending in "/" or "*" matches every path that starts with it (longest wins).
    void addPage(const QString &path, PageHandler handler);

    const SoapHandler *operation(const QString &name) const;
    const PageHandler *page(const QString &path) const;

private:
    QHash<QString, SoapHandler> m_operations;
    QHash<QString, PageHandler> m_pages;
};

struct DemoRegistration
{
    explicit DemoRegistration(const std::function<void(DemoRegistry &)> &registerAll)
    {
        registerAll(DemoRegistry::instance());
    }
};
