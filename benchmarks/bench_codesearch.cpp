// One prefix search over the demo's Shanghai/Shenzhen code table (over 3,000 rows), from the
// start of its thread to the posted WM_STOCKMATCHES event. Goal: median under 1 ms.

#include "service/CodeTable.h"
#include "service/GetCodeThread.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 201;

class Receiver : public QWidget
{
public:
    QEventLoop *loop = nullptr;
    qint64 arrivedNs = 0;
    QElapsedTimer *clock = nullptr;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == WM_STOCKMATCHES) {
            arrivedNs = clock->nsecsElapsed();
            if (loop)
                loop->quit();
            return true;
        }
        return QWidget::event(event);
    }
};

QString fetchTable(const QString &baseUrl)
{
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<SOAP-ENV:Body><ns1:getstocklist4type xmlns:ns1=\"urn:Plindor\"><username>demo</username>"
        "<password>demo123</password><atype>stock</atype></ns1:getstocklist4type></SOAP-ENV:Body>"
        "</SOAP-ENV:Envelope>";
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/member/appclient/appserver.php")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/xml; charset=utf-8"));
    QNetworkReply *reply = manager.post(request, envelope);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QXmlStreamReader xml(reply->readAll());
    reply->deleteLater();
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("return"))
            return xml.readElementText();
    }
    return {};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DemoService demo;
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("codetable.dat"), ZipString(fetchTable(demo.baseUrl()).toLatin1(), false));
    if (!LoadCodeTable() || CodeTable.size() < 3000) {
        std::fprintf(stderr, "the demo's code table did not load\n");
        return 1;
    }

    Receiver mainForm;
    QElapsedTimer clock;
    clock.start();
    mainForm.clock = &clock;
    setMainFormWidget(&mainForm);

    // Keys of every kind: a run of codes, a short code, a name, and one that walks the whole table.
    const QStringList keys{QStringLiteral("600"), QStringLiteral("sz3"), QStringLiteral("中国"), QStringLiteral("999")};
    QList<double> all;
    for (const QString &key : keys) {
        QList<double> times;
        for (int run = 0; run < Runs; ++run) {
            QEventLoop loop;
            mainForm.loop = &loop;
            const qint64 start = clock.nsecsElapsed();
            (new TGetCodeThread(key, QStringLiteral("SHSZ")))->start();
            loop.exec();
            times.append((mainForm.arrivedNs - start) / 1e6);
            QCoreApplication::processEvents();  // lets the finished threads free themselves
        }
        // The first search also works out the code page 936 forms once; it is not typical.
        times.removeFirst();
        std::printf("key %-6s median %.3f ms (%lld matches)\n", qPrintable(key), median(times),
                    qlonglong(StockMatches().count(u'|')));
        all += times;
    }
    std::printf("rows: %lld\n", qlonglong(CodeTable.size()));
    std::printf("search median over all keys: %.3f ms (goal < 1 ms)\n", median(all));
    setMainFormWidget(nullptr);
    return 0;
}
