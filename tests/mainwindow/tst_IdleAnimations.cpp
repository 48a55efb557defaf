// What keeps running once a wait has ended: after a real login against the demo service and the
// use of the diagnosis, Hong Kong, ranking and forecast pages, no animation of any widget may
// still run and no progress bar may still be busy. (A running style animation asks its widget
// for an update about 25 times a second; with a web view in the window, each of those composes
// the whole window.)

#include "LoggedInWindow.h"
#include "charts/ChartHost.h"
#include "desktop/AnimateGauge.h"
#include "mainwindow/MainUnit.h"
#include "platform/Clock.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTest>

#include <memory>

namespace {


// The object name (or else the class name) of every widget that owns a running animation, and of every busy
// progress bar that shows.
QStringList stillAnimating()
{
    QStringList found;
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget *widget : widgets) {
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        const auto animations = widget->findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly);
        for (const QAbstractAnimation *animation : animations) {
            if (animation->state() == QAbstractAnimation::Running)
                found.append(name + QStringLiteral(" (animation)"));
        }
        const auto *bar = qobject_cast<const QProgressBar *>(widget);
        if (bar && bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0)
            found.append(name + QStringLiteral(" (busy)"));
    }
    return found;
}

// The same as one text, so that a failed comparison names them.
QString stillAnimatingText()
{
    return stillAnimating().join(QStringLiteral(", "));
}

} // namespace

class TestIdleAnimations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void gaugeAnimatesOnlyWhileAWaitRuns();
    void nothingAnimatesAfterThePagesWereUsed();

private:
    LoggedInWindow m_window;
};

void TestIdleAnimations::initTestCase()
{
    QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon()));
}

void TestIdleAnimations::cleanupTestCase()
{
    m_window.stop();
}

void TestIdleAnimations::gaugeAnimatesOnlyWhileAWaitRuns()
{
    TAnimateGauge *gauge = m_window.form->StatusProcc;
    {
        const GaugeRun outer;
        {
            const GaugeRun inner;
        }
        // The outer wait still runs: the gauge keeps going, and the bar really moves.
        QVERIFY(gauge->isAnimating());
        QVERIFY(stillAnimating().contains(QStringLiteral("StatusProcc (animation)")));
        const int from = gauge->value();
        QTRY_VERIFY(gauge->value() != from);
    }
    QVERIFY(handlePostedEvents());
    gauge->repaint();
    QCOMPARE(stillAnimatingText(), QString());
    QCOMPARE(gauge->value(), gauge->minimum());

    // The next wait animates again.
    {
        const GaugeRun again;
        gauge->repaint();
        QVERIFY(stillAnimating().contains(QStringLiteral("StatusProcc (animation)")));
    }
    QVERIFY(!gauge->isAnimating());
    gauge->repaint();
    QCOMPARE(stillAnimatingText(), QString());
}

void TestIdleAnimations::nothingAnimatesAfterThePagesWereUsed()
{
    const int quotesBefore = m_window.demo->callCount(QStringLiteral("getkquotazip"));
    m_window.form->command(QStringLiteral("N32"))->trigger();                 // diagnosis: a day chart
    m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();  // Hong Kong
    m_window.form->command(QStringLiteral("N30"))->trigger();                 // ranking
    m_window.form->command(QStringLiteral("N29"))->trigger();                 // forecast
    QVERIFY(m_window.demo->callCount(QStringLiteral("getkquotazip")) > quotesBefore);
    m_window.form->command(QStringLiteral("bsSkinSpeedButton8"))->trigger();  // home
    QVERIFY(handlePostedEvents());
    // Everything shown paints once more, as an idle window would at any time.
    m_window.form->repaint();
    QCOMPARE(stillAnimatingText(), QString());
}

QTEST_MAIN(TestIdleAnimations)
#include "tst_IdleAnimations.moc"
