#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts the real demo service on a free loopback port for one test program, and stops it
// when destroyed.
class DemoService
{
public:
    explicit DemoService(const QStringList &extraArguments = {});
    ~DemoService();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    QString baseUrl() const;

    // Runtime controls of the demo (GET /demo/control).
    bool setDelay(int milliseconds);
    bool setVersion(const QString &version);
    // Requests of these operations get no answer at all; an empty list answers all again.
    bool setUnanswered(const QStringList &operations);
    // The requests of these operations held so far get the answers they would have had.
    bool releaseHeld(const QStringList &operations);
    // The next `times` requests of the operation (all, when times is 0) answer with `result`
    // instead of the demo's own answer; an empty result gives the operation back to the demo.
    bool setOverride(const QString &operation, const QString &result, int times = 0);
    // The same, told to the demo at that base address: for a client process that did not start it.
    static bool setOverrideAt(const QString &baseUrl, const QString &operation, const QString &result, int times = 0);
    // How many SOAP requests of the operation the demo has received (all operations when
    // empty); -1 when the demo does not answer.
    int callCount(const QString &operation = {}) const;
    // The same, asked of the demo at that base address: for a client process that did not start it.
    static int callCountAt(const QString &baseUrl, const QString &operation);

    // The parameters of the last request of a report or my-stock operation the demo received.
    QStringList lastRequest(const QString &operation) const;

    // A plain GET against the demo, for checks; returns the body (empty on failure).
    QByteArray get(const QString &pathAndQuery) const;

    static QString executable();

private:
    // Sets one value of the control page; true when the demo took it.
    bool control(const QString &setting, const QString &value);

    QProcess m_process;
    int m_port = 0;
};
