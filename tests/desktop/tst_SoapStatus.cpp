/*
 * Exercises the busy window shown around network requests. ShowSoapStatus creates a
 * TSoapStatusForm, makes it the global SoapStatusForm and disables the main form widget.
 * HideSoapStatus destroys the newest form and enables the main window again only when no form
 * remains, so nested pairs of calls close in order. Each test gets a fresh, shown main widget from
 * init. Cleanup then hides any forms left over, clears SoapStatusOwner and unregisters the main
 * widget, so no global state carries into the next test.
 */
#include "service/ShareUnit.h"
#include "desktop/SoapStatusForm.h"
#include "desktop/SoapStatusUnit.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"
#include "desktop/WindowOwners.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

class TestSoapStatus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void busyWindowDisablesAndReenablesMainWindow();
    void ownerOnlyOnceSoapStatusOwnerIsSet();
    void nestedPairsCloseTheirOwnWindows();
    void mainWindowStaysUsableAroundARealRequest();

private:
    std::unique_ptr<QWidget> m_main;
};

void TestSoapStatus::init()
{
    m_main = std::make_unique<QWidget>();
    m_main->resize(400, 300);
    m_main->show();
    setMainFormWidget(m_main.get());
}

void TestSoapStatus::cleanup()
{
    // This loops because nested shows can leave several forms; each hide removes one and updates
    // SoapStatusForm.
    while (SoapStatusForm)
        HideSoapStatus();
    SoapStatusOwner = nullptr;
    setMainFormWidget(nullptr);
    m_main.reset();
}

void TestSoapStatus::busyWindowDisablesAndReenablesMainWindow()
{
    HideSoapStatus();  // none shown: nothing happens
    QVERIFY(m_main->isEnabled());

    ShowSoapStatus(m_main.get());
    // A QPointer becomes null when the form is deleted, which lets the test tell that the hide
    // destroyed the form rather than just hiding it.
    QPointer<TSoapStatusForm> status = SoapStatusForm;
    QVERIFY(status);
    QVERIFY(status->isVisible());
    QVERIFY(status->isWindow());
    QCOMPARE(status->windowTitle(), QStringLiteral("获取网络数据"));
    QCOMPARE(status->size(), QSize(352, 90));
    QVERIFY(status->Procc->isAnimating());
    QCOMPARE(status->findChild<QLabel *>()->text(), QStringLiteral("正在获取网络数据，请稍候..."));
    QVERIFY(!m_main->isEnabled());

    HideSoapStatus();
    QVERIFY(!status);
    QVERIFY(!SoapStatusForm);
    QVERIFY(m_main->isEnabled());
    HideSoapStatus();  // a second hide does nothing
    QVERIFY(m_main->isEnabled());
}

void TestSoapStatus::ownerOnlyOnceSoapStatusOwnerIsSet()
{
    QWidget dialog;
    ShowSoapStatus(&dialog);
    // The widget passed to ShowSoapStatus does not become the parent; only SoapStatusOwner does.
    QCOMPARE(SoapStatusForm->parentWidget(), nullptr);
    HideSoapStatus();

    SoapStatusOwner = &dialog;
    ShowSoapStatus(&dialog);
    QCOMPARE(SoapStatusForm->parentWidget(), &dialog);
    QVERIFY(SoapStatusForm->isWindow());
    HideSoapStatus();
}

void TestSoapStatus::nestedPairsCloseTheirOwnWindows()
{
    ShowSoapStatus(m_main.get());
    QPointer<TSoapStatusForm> outer = SoapStatusForm;
    ShowSoapStatus(m_main.get());
    QPointer<TSoapStatusForm> inner = SoapStatusForm;
    QVERIFY(outer != inner);

    HideSoapStatus();
    QVERIFY(!inner);
    QVERIFY(outer && outer->isVisible());
    // The inner hide removed only its own form, so the main window stays disabled until the outer
    // hide.
    QVERIFY(!m_main->isEnabled());  // the outer request still runs

    HideSoapStatus();
    QVERIFY(!outer);
    QVERIFY(m_main->isEnabled());
}

void TestSoapStatus::mainWindowStaysUsableAroundARealRequest()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    // The delay keeps the request open long enough for the probe timer to fire while it is in
    // progress.
    QVERIFY(demo.setDelay(300));
    bool disabledMeanwhile = false;
    bool busyShownMeanwhile = false;
    QTimer probe;
    // The probe can only fire while CallSoap processes events as it waits. The flags are sticky,
    // so they record whether the main window was disabled and the busy form visible at any moment
    // during the request.
    connect(&probe, &QTimer::timeout, this, [&] {
        disabledMeanwhile = disabledMeanwhile || !m_main->isEnabled();
        busyShownMeanwhile = busyShownMeanwhile || (SoapStatusForm && SoapStatusForm->isVisible());
    });
    probe.start(20);
    ShowSoapStatus(m_main.get());
    const QString reply = CallSoap(QStringLiteral("logout"), {"demo", "stock888"});
    HideSoapStatus();
    QCOMPARE(reply, QStringLiteral("OK"));
    QVERIFY(disabledMeanwhile);
    QVERIFY(busyShownMeanwhile);
    QVERIFY(m_main->isEnabled());
}

QTEST_MAIN(TestSoapStatus)
#include "tst_SoapStatus.moc"
