// A category load of 40 rows end to end (request, reading the reply, filling the list, its
// copy and the filter list) beside the bare service call of the same request. The client's
// own work is the difference; it should stay under 20 % of the round trip.

#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportState.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportConditions.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/Median.h"
#include "support/TempProgramFolder.h"
#include "desktop/WindowOwners.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 41;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DemoService demo;
    if (!demo.isRunning()) {
        std::fprintf(stderr, "demo service did not start\n");
        return 1;
    }
    TempProgramFolder folder(demo.baseUrl());
    UserInfo.UserName = QStringLiteral("demo");
    UserInfo.Password = QStringLiteral("stock888");

    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *searchBar = new QWidget;
    auto *classArea = new QWidget;
    auto *listArea = new QWidget;
    layout->addWidget(searchBar);
    layout->addWidget(classArea);
    layout->addWidget(listArea);
    ReportBrowser browser(searchBar, classArea, listArea);
    host.resize(1000, 700);
    host.show();
    setMainFormWidget(&host);

    const ReportConditions::CategoryInfo rating = ReportConditions::category(ReportConditions::Category::StockRank);
    QString filter;
    const QString where = ReportConditions::requestWhere(rating.condition, filter);
    const QStringList params{UserInfo.UserName, UserInfo.Password, QStringLiteral("543"), QStringLiteral("1"),
                             QStringLiteral("40"), where};

    QList<double> loads;
    QList<double> calls;
    QElapsedTimer timer;
    auto timeLoad = [&]() -> double {
        FilterWhere.clear();
        timer.start();
        const bool loaded = browser.LoadReportList(rating.kind, QStringLiteral("1"), rating.condition);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        return loaded && browser.ContentList->topLevelItemCount() == 40 ? elapsed : -1;
    };
    auto timeCall = [&]() -> double {
        timer.start();
        const QString reply = CallSoap(QStringLiteral("getcontentlist2"), params);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        return reply.isEmpty() ? -1 : elapsed;
    };
    for (int round = 0; round < Rounds + 1; ++round) {
        // Alternate the order, so that neither side profits from going second.
        double load = 0;
        double call = 0;
        if (round % 2) {
            load = timeLoad();
            call = timeCall();
        } else {
            call = timeCall();
            load = timeLoad();
        }
        if (load < 0 || call < 0) {
            std::fprintf(stderr, "a request failed or the load did not give 40 rows\n");
            return 1;
        }
        if (round > 0) {   // the first round warms up
            loads.append(load);
            calls.append(call);
        }
    }

    const double load = median(loads);
    const double call = median(calls);
    const double own = std::max(0.0, load - call);
    std::printf("category load of 40 rows, end to end: median %.2f ms\n", load);
    std::printf("bare CallSoap of the same request:   median %.2f ms (baseline)\n", call);
    std::printf("ratio load/call: %.3f; client's own work: %.2f ms = %.1f %% of the round trip (goal < 20 %%)\n",
                load / call, own, 100.0 * own / load);
    setMainFormWidget(nullptr);
    return 0;
}
