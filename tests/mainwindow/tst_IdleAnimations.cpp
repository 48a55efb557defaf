// What keeps running once a wait has ended: after a real login against the demo service and the
// use of the diagnosis, Hong Kong, ranking and forecast pages, no animation of any widget may
// still run and no progress bar may still be busy. (A running style animation asks its widget
// for an update about 25 times a second; with a web view in the window, each of those composes
// the whole window.)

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

// A Wednesday a week or more back, at 14:40: both markets trade.
QDateTime demoMoment()
{
    QDate day = QDate::currentDate().addDays(-7);
    while (day.dayOfWeek() != Qt::Wednesday)
        day = day.addDays(-1);
    return QDateTime(day, QTime(14, 40));
}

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
    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TMainForm> m_form;
    std::unique_ptr<MessageBoxAnswers> m_answers;
};

void TestIdleAnimations::initTestCase()
{
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    Clock::setFixed(demoMoment());
    m_demo = std::make_unique<DemoService>(
        QStringList{QStringLiteral("--now"), demoMoment().toString(QStringLiteral("yyyy-MM-dd hh:mm"))});
    QVERIFY(m_demo->isRunning());
    m_folder = std::make_unique<TempProgramFolder>(m_demo->baseUrl());
    m_folder->writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
    QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("Data/kdata"))));
    m_answers = std::make_unique<MessageBoxAnswers>();

    m_form = std::make_unique<TMainForm>();
    LoginDriver driver(LoginDriver::demoUser(), LoginDriver::demoPassword());
    m_form->resize(1200, 800);
    m_form->show();
    QVERIFY(LoggedIn);
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestIdleAnimations::cleanupTestCase()
{
    UserInfo = TUserInfo();   // no exit question
    m_form.reset();
    Clock::reset();
}

void TestIdleAnimations::gaugeAnimatesOnlyWhileAWaitRuns()
{
    QProgressBar *gauge = m_form->StatusProcc;
    {
        const GaugeRun outer;
        {
            const GaugeRun inner;
        }
        // The outer wait still runs: the gauge keeps going, and it is really drawn animating.
        QCOMPARE(gauge->maximum(), 0);
        gauge->repaint();
        QVERIFY(stillAnimating().contains(QStringLiteral("StatusProcc (animation)")));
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
    gauge->repaint();
    QCOMPARE(stillAnimatingText(), QString());
}

void TestIdleAnimations::nothingAnimatesAfterThePagesWereUsed()
{
    const int quotesBefore = m_demo->callCount(QStringLiteral("getkquotazip"));
    m_form->command(QStringLiteral("N32"))->trigger();                 // diagnosis: a day chart
    m_form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();  // Hong Kong
    m_form->command(QStringLiteral("N30"))->trigger();                 // ranking
    m_form->command(QStringLiteral("N29"))->trigger();                 // forecast
    QVERIFY(m_demo->callCount(QStringLiteral("getkquotazip")) > quotesBefore);
    m_form->command(QStringLiteral("bsSkinSpeedButton8"))->trigger();  // home
    QVERIFY(handlePostedEvents());
    // Everything shown paints once more, as an idle window would at any time.
    m_form->repaint();
    QCOMPARE(stillAnimatingText(), QString());
}

QTEST_MAIN(TestIdleAnimations)
#include "tst_IdleAnimations.moc"
