// Typing one character into the diagnosis page's code box of the real main window, through
// to the suggestion list filled with the search's lines, against the demo's full
// Shanghai/Shenzhen code table. Each keystroke makes the box's text three bytes long, so each
// starts a search. Over 200 keystrokes; goal: the worst case under one frame (16 ms).

#include "mainwindow/MainUnit.h"
#include "service/CodeTable.h"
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
        QList<double> times;
        QElapsedTimer clock;
        for (int i = 0; i <= Keystrokes; ++i) {
            const QString &key = keys.at(i);
            {
                const QSignalBlocker quiet(box);
                box->setText(key.left(2));
            }
            form.StockListPnl->hide();
            form.StockList->clear();
            clock.start();
            QTest::keyClick(box, key.at(2).toLatin1());
            while (!(form.StockListPnl->isVisible() && form.StockList->count() > 0)) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                if (clock.elapsed() > 2000)
                    break;   // a key without matches: counted at its full wait
            }
            const double ms = clock.nsecsElapsed() / 1e6;
            if (i > 0)   // the first search also works out the code page 936 forms once
                times.append(ms);
        }
        const double worst = *std::max_element(times.cbegin(), times.cend());
        std::printf("rows: %lld, keystrokes: %lld\n", qlonglong(CodeTable.size()), qlonglong(times.size()));
        result = reportGoal("bench_codeentry", worst < GoalMs,
                            QStringLiteral("keystroke to suggestion list filled, worst < %1 ms").arg(GoalMs),
                            QStringLiteral("worst %1 ms, median %2 ms")
                                .arg(worst, 0, 'f', 3)
                                .arg(median(times), 0, 'f', 3));
        UserInfo = TUserInfo();   // no exit question
    }
    return result;
}
