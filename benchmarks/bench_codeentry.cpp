// Typing one character into the diagnosis page's code box of the real main window, through
// to the suggestion list filled with the search's lines, against the demo's full
// Shanghai/Shenzhen code table. Each keystroke makes the box's text three bytes long, so each
// starts a search. Over 200 keystrokes; goals: the worst case under one frame (16 ms), and the
// median at most 1.5 times that of a floor the client cannot go below, measured alternately
// with it: the same search over the same table, and a plain list in the list's font filled with
// the same lines and shown.

#include "mainwindow/MainUnit.h"
#include "service/CodeEntryRules.h"
#include "service/CodeTable.h"
#include "service/GetCodeThread.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "service/UserInfo.h"
#include "support/BenchGoal.h"
#include "support/DemoService.h"
#include "support/Median.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Keystrokes = 200;
constexpr double GoalMs = 16.0;
constexpr double GoalRatio = 1.5;

// The floor of one keystroke, in ms: the search for the key over the table, its lines, and a
// plain list that takes them in one insertion and shows.
double floorMs(const QString &key, QListWidget &list)
{
    list.hide();
    list.clear();
    QApplication::processEvents();   // what the keystroke before left to paint is not this one's
    QElapsedTimer clock;
    clock.start();
    const QString matches = TGetCodeThread::SearchTable(key, CodeTable);
    QStringList lines;
    for (const QStringView item : QStringView(matches).split(u'|', Qt::SkipEmptyParts))
        lines.append(CodeEntryRules::SuggestionLine(CodeTable.at(item.toLongLong())));
    list.addItems(lines);
    list.show();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DemoService demo;
    TempProgramFolder folder(demo.baseUrl());
    UserInfo.UserName = QStringLiteral("demo");
    UserInfo.Password = QStringLiteral("stock888");
    const QString reply = CallSoap(QStringLiteral("getstocklist4type"),
                                   {UserInfo.UserName, UserInfo.Password, QStringLiteral("stock")});
    folder.writeFile(QStringLiteral("codetable.dat"), ZipString(reply.toLatin1(), false));
    if (!LoadCodeTable() || CodeTable.size() < 3000) {
        std::fprintf(stderr, "the demo's code table did not load\n");
        return 1;
    }

    int result = 0;
    {
        TMainForm form;
        form.resize(1200, 800);
        form.QMainWindow::setVisible(true);   // no login dialog: the account is set above
        if (!QTest::qWaitForWindowExposed(&form)) {
            std::fprintf(stderr, "the main window did not show\n");
            return 1;
        }
        form.showPage(form.QuotaPage);
        QLineEdit *box = form.HqStockCode;
        box->setFocus();
        QApplication::processEvents();

        // Two characters already in the box, and the third typed: the first three of codes
        // with and without their market prefix, taken across the table, so that every key
        // finds lines and the lists run from a few lines to a full screen.
        QStringList keys;
        for (int i = 0; i <= Keystrokes; ++i) {
            const TCodeRecord &record = CodeTable.at(qsizetype(i) * (CodeTable.size() - 1) / Keystrokes);
            keys.append((i % 2 ? record.code : record.simcode).left(3).toUpper());
        }
        // The floor's list lies in a window of its own, shown as the main window is.
        QWidget floorWindow;
        floorWindow.resize(form.size());
        QListWidget floorList(&floorWindow);
        floorList.setFont(form.StockList->font());
        floorList.setUniformItemSizes(true);
        floorList.setGeometry(form.StockListPnl->geometry());
        floorWindow.show();
        if (!QTest::qWaitForWindowExposed(&floorWindow)) {
            std::fprintf(stderr, "the floor's window did not show\n");
            return 1;
        }
        QList<double> times;
        QList<double> floorTimes;
        QElapsedTimer clock;
        for (int i = 0; i <= Keystrokes; ++i) {
            const QString &key = keys.at(i);
            {
                const QSignalBlocker quiet(box);
                box->setText(key.left(2));
            }
            form.StockListPnl->hide();
            form.StockList->clear();
            QApplication::processEvents();   // as in floorMs
            clock.start();
            QTest::keyClick(box, key.at(2).toLatin1());
            while (!(form.StockListPnl->isVisible() && form.StockList->count() > 0)) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (clock.elapsed() > 2000)
                    break;   // a key without matches: counted at its full wait
            }
            const double ms = clock.nsecsElapsed() / 1e6;
            const double floor = floorMs(key, floorList);
            if (i > 0) {   // the first search also works out the code page 936 forms once
                times.append(ms);
                floorTimes.append(floor);
            } else {
                std::printf("first keystroke (measures the table's suggestion lines once): %.3f ms\n", ms);
            }
        }
        const double worst = *std::max_element(times.cbegin(), times.cend());
        std::printf("rows: %lld, keystrokes: %lld\n", qlonglong(CodeTable.size()), qlonglong(times.size()));
        result = reportGoal("bench_codeentry", worst < GoalMs,
                            QStringLiteral("keystroke to suggestion list filled, worst < %1 ms").arg(GoalMs),
                            QStringLiteral("worst %1 ms, median %2 ms")
                                .arg(worst, 0, 'f', 3)
                                .arg(median(times), 0, 'f', 3));
        const double ratio = median(times) / median(floorTimes);
        result |= reportGoal("bench_codeentry", ratio <= GoalRatio,
                             QStringLiteral("keystroke median / floor median (search and a plain list) <= %1").arg(GoalRatio),
                             QStringLiteral("ratio %1 (median %2 ms, floor median %3 ms)")
                                 .arg(ratio, 0, 'f', 2)
                                 .arg(median(times), 0, 'f', 3)
                                 .arg(median(floorTimes), 0, 'f', 3));
        UserInfo = TUserInfo();   // no exit question
    }
    return result;
}
