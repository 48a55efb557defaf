/*
 * Controls the demo service child process and talks to it over HTTP. The constructor starts the
 * service on port 0 and takes the real port from its first output line, "port N". isRunning rests
 * on that line, so a service that starts but never prints it counts as not running. Every control
 * and query is a blocking request through a fresh network manager with no proxy, waited for by
 * finishedBody, so callers need no event loop of their own. The destructor asks the service to end
 * and kills it after three seconds.
 */
#include "DemoService.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

QString DemoService::executable()
{
    return QStringLiteral(TESSIVAL_BIN_DIR "/tessival-demo-service");
}

DemoService::DemoService(const QStringList &extraArguments)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setProgram(executable());
    // Port 0 lets the service choose a free port, which it then reports on its standard output.
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArguments);
#ifdef Q_OS_LINUX
    // The service ends with the program that started it, also when that program is killed or
    // crashes before its destructors run: a benchmark or test stopped by a time-out must not
    // leave a server running.
    const pid_t starter = getpid();
    m_process.setChildProcessModifier([starter] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != starter)   // the starter ended before the request took hold
            _exit(1);
    });
#endif
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return;
    QByteArray line;
    // Reads output until a newline has arrived. Each wait lasts up to 10 s, so a silent service
    // ends the loop with m_port still 0.
    while (!line.contains('\n') && m_process.waitForReadyRead(10000))
        line += m_process.readAllStandardOutput();
    // Example: "port 41234\n" gives 41234. Any other first line leaves m_port at 0 and isRunning
    // false.
    if (line.startsWith("port "))
        m_port = line.mid(5).trimmed().toInt();
}

DemoService::~DemoService()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString DemoService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

namespace {

// Waits (at most 10 s) for a request to the demo and gives its body; empty on failure.
QByteArray finishedBody(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A timer object of our own, gone with this call: a pending single-shot timer would fire
    // later in some other test's wait.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(10000);
    if (!reply->isFinished())
        loop.exec();
    // A reply cut off by the time limit, or one with a network or HTTP error, yields an empty
    // body, which every caller reads as failure.
    const QByteArray body = reply->isFinished() && reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

QByteArray getFrom(const QString &baseUrl, const QString &pathAndQuery)
{
    QNetworkAccessManager manager;
    // The request goes straight to the loopback address, not through any configured proxy.
    manager.setProxy(QNetworkProxy::NoProxy);
    return finishedBody(manager.get(QNetworkRequest(QUrl(baseUrl + pathAndQuery))));
}

} // namespace

QByteArray DemoService::get(const QString &pathAndQuery) const
{
    return getFrom(baseUrl(), pathAndQuery);
}

bool DemoService::control(const QString &setting, const QString &value)
{
    // Succeeds only when the answer starts with "delay=", so the empty body of a failed request
    // gives false.
    QUrlQuery query;
    query.addQueryItem(setting, value);
    // The control page answers with the settings now in force.
    return get(QStringLiteral("/demo/control?") + query.toString(QUrl::FullyEncoded)).startsWith("delay=");
}

bool DemoService::setDelay(int milliseconds)
{
    return control(QStringLiteral("delay"), QString::number(milliseconds));
}

bool DemoService::setVersion(const QString &version)
{
    return control(QStringLiteral("version"), version);
}

bool DemoService::setUnanswered(const QStringList &operations)
{
    // An empty list joins to an empty value, which answers all operations again.
    return control(QStringLiteral("hang"), operations.join(u','));
}

bool DemoService::setOverride(const QString &operation, const QString &result, int times)
{
    return setOverrideAt(baseUrl(), operation, result, times);
}

bool DemoService::setOverrideAt(const QString &baseUrl, const QString &operation, const QString &result, int times)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("op"), operation);
    // A times of 0 or less sends no times item, so the override holds for all requests.
    if (times > 0)
        query.addQueryItem(QStringLiteral("times"), QString::number(times));
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/demo/override?") + query.toString(QUrl::FullyEncoded)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
    // The result travels as the POST body in UTF-8, and only a body of exactly "ok" counts as
    // success.
    return finishedBody(manager.post(request, result.toUtf8())) == "ok";
}

bool DemoService::releaseHeld(const QStringList &operations)
{
    return control(QStringLiteral("release"), operations.join(u','));
}

int DemoService::callCount(const QString &operation) const
{
    return callCountAt(baseUrl(), operation);
}

int DemoService::callCountAt(const QString &baseUrl, const QString &operation)
{
    QUrlQuery query;
    // An empty operation sends no op item, which asks for the count of all operations. Example:
    // body "12" gives 12, while an empty or non-numeric body gives -1.
    if (!operation.isEmpty())
        query.addQueryItem(QStringLiteral("op"), operation);
    const QByteArray body = getFrom(baseUrl, QStringLiteral("/demo/calls?") + query.toString(QUrl::FullyEncoded));
    bool ok = false;
    const int count = body.toInt(&ok);
    return ok ? count : -1;
}

QStringList DemoService::lastRequest(const QString &operation) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("op"), operation);
    // An empty body splits into a list holding one empty string.
    return QString::fromUtf8(get(QStringLiteral("/demo/lastrequest?") + query.toString(QUrl::FullyEncoded)))
        .split(u'\n');
}
