// The main thread's longest stall while a page opens its alert, confirm and prompt boxes with
// 2 MB of text each, in every web view of the client: the real main window, logged in against
// the demo service, with the client's own start-up settings. The stall is the largest gap
// between the ticks of a 10 ms timer on the main thread from the page's script call until its
// answers are back; the boxes really open (offscreen) and are closed as soon as they show.
// Goal: at most 500 ms in each view.

#include "mainwindow/ClientStart.h"
#include "mainwindow/PageBoxViews.h"
#include "support/BenchGoal.h"
#include "support/PageBoxRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>

namespace {

constexpr qint64 GoalMs = 500;
constexpr int TickMs = 10;
constexpr int BoxCount = 3;
const char Bench[] = "bench_pageboxes";

// The longest stall in ms while the view's page shows its boxes; -1 when they did not all show.
qint64 measure(QWebEngineView *view)
{
    PageBoxRecorder recorder;
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    bool done = false;
    since.start();
    ticks.start(TickMs);
    view->page()->runJavaScript(PageBoxViews::boxesScript(QStringLiteral("'<b>' + 'P'.repeat(2000000)")),
                                [&](const QVariant &) { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 60000))
        return -1;
    longest = std::max(longest, since.elapsed());
    return recorder.boxes().size() == BoxCount ? longest : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    ClientStart::prepare();
    QApplication app(argc, argv);
    LoggedInWindow window;
    if (!window.start(LoggedInWindow::tradingAfternoon()))
        return reportGoal(Bench, false, QStringLiteral("a logged-in client"), QStringLiteral("none"));
    // The boxes open on screen.
    window.answers.reset();
    PageBoxViews views;
    int status = 0;
    for (const QString &name : PageBoxViews::names()) {
        QWebEngineView *view = views.loaded(window, name);
        const qint64 stall = view ? measure(view) : -1;
        const QString measured = stall < 0 ? QStringLiteral("boxes not shown") : QStringLiteral("%1 ms").arg(stall);
        status |= reportGoal(Bench, stall >= 0 && stall <= GoalMs,
                             QStringLiteral("main-thread stall at most %1 ms, %2").arg(GoalMs).arg(name), measured);
    }
    views.close();
    window.stop();
    return status;
}
