// How the main window is drawn once its pages have shown web views: as plain raster, so that a
// small repaint, such as a caret's blink, costs only its own pixels. A web view drawn through
// OpenGL would turn the whole window into an OpenGL-composed surface for the rest of the run,
// and every blink would then compose the whole window again. The client runs as a child process
// (its own start, under a script), since how web views are drawn is settled before the
// application object exists, and on a virtual X display, since the offscreen platform never
// composes through OpenGL.

#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QTest>

class TestClientSurface : public QObject
{
    Q_OBJECT

private slots:
    void webViewsLeaveTheWindowRaster();
};

void TestClientSurface::webViewsLeaveTheWindowRaster()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");

    const VirtualDisplay display;
    QVERIFY2(!display.display().isEmpty(), "Xvfb did not start");
    ClientProcess client(folder.path(), display.environment());
    QVERIFY(client.waitForLine(QStringLiteral("ready"), 60000));
    // The home page and a docked service page each hold a web view; the Hong Kong page then
    // puts the caret in its code box.
    for (const QString &page : {QStringLiteral("home"), QStringLiteral("notice"), QStringLiteral("hongkong")})
        QVERIFY2(client.run(page, 30000), qPrintable(page));
    client.send(QStringLiteral("surface"));
    QCOMPARE(client.waitForLineStartingWith(QStringLiteral("surface "), 10000), QStringLiteral("surface raster"));
}

QTEST_MAIN(TestClientSurface)
#include "tst_ClientSurface.moc"
