// The client's own work on a category load of 40 rows, measured by itself on the main thread:
// from the reply in hand to the list, its copy and the filter list filled. Beside it, the
// round trip of the same request (CallSoap). Goal: the client's own work under 20 % of the
// round trip.

#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportConditions.h"
#include "mainwindow/ReportState.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "support/BenchGoal.h"
#include "support/DemoBench.h"
#include "support/Median.h"
#include "desktop/WindowOwners.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int Rounds = 41;
constexpr int Rows = 40;
constexpr double GoalShare = 0.20;

// The measurement, against the demo service and a program folder that names it.
int benchmark(DemoBench &)
{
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
    FilterWhere.clear();
    // One whole load sets up the layout the replies are shown in.
    if (!browser.LoadReportList(rating.kind, QStringLiteral("1"), rating.condition)) {
        std::fprintf(stderr, "the category did not load\n");
        return 1;
    }
    QString filter;
    const QString where = ReportConditions::requestWhere(rating.condition, filter);
    const QStringList params{UserInfo.UserName, UserInfo.Password, QStringLiteral("543"), QStringLiteral("1"),
                             QString::number(Rows), where};

    QList<double> own;
    QList<double> trips;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds + 1; ++round) {
        timer.start();
        const QString reply = CallSoap(QStringLiteral("getcontentlist2"), params);
        const double trip = timer.nsecsElapsed() / 1e6;
        timer.start();
        const bool shown = browser.ShowReportReply(rating.kind, reply);
        const double work = timer.nsecsElapsed() / 1e6;
        if (!shown || browser.ContentList->topLevelItemCount() != Rows || browser.OldList->topLevelItemCount() != Rows
            || browser.filterList->topLevelItemCount() < 2) {
            std::fprintf(stderr, "a request failed or the reply did not fill the lists\n");
            return 1;
        }
        if (round > 0) {   // the first round warms up
            own.append(work);
            trips.append(trip);
        }
    }

    const double work = median(own);
    const double trip = median(trips);
    std::printf("client's own work (reply to list, copy and filter list): median %.3f ms\n", work);
    std::printf("round trip of the same request (CallSoap):               median %.3f ms\n", trip);
    setMainFormWidget(nullptr);
    return reportGoal("bench_reportlist", work < GoalShare * trip,
                      QStringLiteral("client's own work < 20 % of the round trip"),
                      QStringLiteral("%1 ms = %2 % of %3 ms")
                          .arg(work, 0, 'f', 3)
                          .arg(100.0 * work / trip, 0, 'f', 1)
                          .arg(trip, 0, 'f', 3));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runAgainstDemo("bench_reportlist", benchmark);
}
