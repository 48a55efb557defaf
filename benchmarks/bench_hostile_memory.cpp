// Peak resident memory of the client while it reads hostile answers, beside its idle figure.
// Each case runs in a child process of its own that makes one service call against the
// hostile test server (run here, in the parent, so that its buffers do not count) and reports
// its peak resident memory (VmHWM). The idle case is one call with a small valid answer.
//
// Goal: no answer raises the client's peak above the idle figure by more than the longest result
// text read (TSoapResultReader::MaxResultLength characters) held twice, at two bytes a character,
// plus 16 MiB. The bytes of an answer are
// never held whole (Qt's read buffer is bounded and the answer is parsed as it arrives); the
// 16 MiB cover the request thread's buffers and the XML reader's.

#include "service/ShareUnit.h"
#include "service/SoapResultReader.h"
#include "service/SoapThread.h"
#include "support/BenchGoal.h"
#include "support/ChildFields.h"
#include "support/PeakMemory.h"
#include "support/HostileServer.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 SlackBytes = 16 * MiB;
constexpr qint64 BigResultBytes = 60'000'000;

struct Case
{
    const char *name;
    HostileServer::Answer answer;
};

const Case Cases[] = {
    {"idle (small valid answer)", HostileServer::Answer::Valid},
    {"endless chunked body", HostileServer::Answer::EndlessBody},
    {"60 MB valid result (refused)", HostileServer::Answer::BigResult},
    {"deep nesting (60000 levels)", HostileServer::Answer::DeepNesting},
};

// The child: one call against the given service host; prints its peak and the reply length.
int runClient(const QString &serviceHost)
{
    const TempProgramFolder folder(serviceHost);
    const QString reply = CallSoap(QStringLiteral("logout"), {QStringLiteral("demo"), QStringLiteral("stock888")});
    return printChildNumbers({peakResidentBytes(), reply.size()});
}

struct Measurement
{
    qint64 peak = -1;
    qint64 replyLength = -1;
};

Measurement measure(const Case &which)
{
    HostileServer server(which.answer);
    server.setResultBytes(BigResultBytes);
    const std::optional<QList<qint64>> n = runSelfForNumbers({server.baseUrl()}, 2, 120000);
    if (!n)
        return {};
    return {n->at(0), n->at(1)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<QStringList> child = measuredChildArguments(argc, argv))
        return runClient(child->value(0));

    const qint64 allowed = 2 * 2 * TSoapResultReader::MaxResultLength + SlackBytes;
    std::printf("peak resident memory of one call (allowed above idle: %lld MiB + %lld MiB)\n",
                static_cast<long long>(4 * TSoapResultReader::MaxResultLength / MiB), static_cast<long long>(SlackBytes / MiB));
    bool ok = true;
    qint64 idle = -1;
    qint64 worst = 0;
    for (const Case &which : Cases) {
        const Measurement m = measure(which);
        if (m.peak < 0) {
            std::printf("%-30s the client did not finish (crashed or hung)\n", which.name);
            ok = false;
            continue;
        }
        if (idle < 0)
            idle = m.peak;
        const qint64 above = m.peak - idle;
        worst = std::max(worst, above);
        const bool within = above <= allowed;
        ok = ok && within;
        std::printf("%-30s peak %6.1f MiB  (+%6.1f MiB over idle)  reply %lld characters  %s\n", which.name,
                    double(m.peak) / MiB, double(above) / MiB, static_cast<long long>(m.replyLength),
                    within ? "ok" : "OVER");
    }
    return reportGoal("bench_hostile_memory", ok,
                      QStringLiteral("every call finishes within idle + %1 MiB").arg(allowed / MiB),
                      QStringLiteral("worst %1 MiB over idle%2")
                          .arg(double(worst) / MiB, 0, 'f', 1)
                          .arg(ok || worst > allowed ? QString() : QStringLiteral(", a call did not finish")));
}
