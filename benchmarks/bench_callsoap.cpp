// Round trips of CallSoap (request thread with its own HTTP client, the nested wait, reading
// the answer) beside a raw POST of the same SOAP envelope through one long-lived
// QNetworkAccessManager on the main thread, against the demo service over loopback. Both keep
// their connection open between requests. Seven runs, each giving the ratio of the medians;
// goal: the median of the seven ratios at most 1.2 (one run swings by about 0.08 on a busy
// machine, so that a verdict of fewer runs says little about the code).

#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/SoapEnvelope.h"
#include "service/appserver.h"
#include "support/BenchGoal.h"
#include "support/DemoBench.h"
#include "support/Median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 201;
constexpr int Runs = 7;
constexpr double GoalRatio = 1.2;

// The measurement, against the demo service and a program folder that names it.
int benchmark(DemoBench &bench)
{

    const QString operation = QStringLiteral("login");
    const QStringList params{QStringLiteral("demo"), QStringLiteral("stock888")};
    const QByteArray envelope = SoapEnvelope::request(operation, ServiceNamespace(), QStringList{"username", "password"}, params);

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest raw(QUrl(bench.demo.baseUrl() + QStringLiteral("/member/appclient/appserver.php")));
    raw.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    raw.setRawHeader("SOAPAction", "\"urn:Plindor#login\"");

    QElapsedTimer timer;
    auto timeCallSoap = [&]() -> double {
        timer.start();
        const QString reply = CallSoap(operation, params);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        return IsStatus(SplitLines(reply).value(0), QStringLiteral("OK")) ? elapsed : -1;
    };
    auto timeRawPost = [&]() -> double {
        timer.start();
        QNetworkReply *reply = manager.post(raw, envelope);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QString text = SoapEnvelope::result(reply->readAll());
        const double elapsed = timer.nsecsElapsed() / 1e6;
        delete reply;
        return text.startsWith(QStringLiteral("OK")) ? elapsed : -1;
    };

    QList<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        QList<double> calls;
        QList<double> posts;
        for (int round = 0; round < Rounds + 1; ++round) {
            // Alternate the order, so that neither side profits from going second.
            double call = 0;
            double post = 0;
            if (round % 2) {
                call = timeCallSoap();
                post = timeRawPost();
            } else {
                post = timeRawPost();
                call = timeCallSoap();
            }
            if (call < 0 || post < 0) {
                std::fprintf(stderr, "a request failed\n");
                return 1;
            }
            if (round > 0) {   // the first round reads the service description and warms up
                calls.append(call);
                posts.append(post);
            }
        }
        const double call = median(calls);
        const double post = median(posts);
        ratios.append(call / post);
        std::printf("run %d: CallSoap \"login\" median %.3f ms, raw POST median %.3f ms, ratio %.3f\n", run + 1, call,
                    post, call / post);
    }

    const double ratio = median(ratios);
    return reportGoal("bench_callsoap", ratio <= GoalRatio,
                      QStringLiteral("CallSoap round trip <= %1 x raw POST (median of %2 runs)").arg(GoalRatio).arg(Runs),
                      QStringLiteral("%1 x").arg(ratio, 0, 'f', 3));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runAgainstDemo("bench_callsoap", benchmark);
}
