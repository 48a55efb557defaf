// The titles of the client's top-level windows as the desktop shows them. Qt's X platform adds
// the application's display name to every window's title; the client's windows carry their own
// captions only. The client runs as a child process on a virtual X display of its own, since the
// offscreen platform shows no titles, and prints each window's title as the X server holds it.

#include "support/ClientProcess.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QHash>
#include <QTest>

class TestWindowTitles : public QObject
{
    Q_OBJECT

private slots:
    void dialogsShowTheirOwnCaptions();
};

void TestWindowTitles::dialogsShowTheirOwnCaptions()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    folder.writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");

    const VirtualDisplay display;
    QVERIFY2(!display.display().isEmpty(), "Xvfb did not start");
    ClientProcess client(folder.path(), display.environment());
    // The title lines by window class, in whatever order the windows showed.
    QHash<QString, QString> seen;
    const auto titleOf = [&](const QString &windowClass) {
        while (!seen.contains(windowClass)) {
            const QString line = client.waitForLineStartingWith(QStringLiteral("title "), 60000);
            if (line.isEmpty())
                return QString();
            seen.insert(line.section(u' ', 1, 1), line);
        }
        return seen.take(windowClass);
    };
    QCOMPARE(titleOf(QStringLiteral("TLoginForm")), QStringLiteral("title TLoginForm [    用户登录]"));
    QCOMPARE(titleOf(QStringLiteral("TMainForm")), QStringLiteral("title TMainForm [Quorvane证券决策系统 大众版 2.15]"));
    QVERIFY(client.waitForLine(QStringLiteral("ready"), 60000));

    const struct
    {
        const char *command;
        const char *windowClass;
        QString caption;
    } dialogs[] = {
        {"mystocks", "TMyStockForm", QStringLiteral("我的自选股")},
        {"account", "TfrmUserinfo", QStringLiteral("用户信息")},
        {"password", "TfrmChpwd", QStringLiteral("修改密码")},
    };
    for (const auto &dialog : dialogs) {
        const QString windowClass = QString::fromLatin1(dialog.windowClass);
        client.send(QString::fromLatin1(dialog.command));
        QCOMPARE(titleOf(windowClass), QStringLiteral("title %1 [%2]").arg(windowClass, dialog.caption));
        QVERIFY(client.run(QStringLiteral("close ") + windowClass, 30000));
        QVERIFY(client.waitForLine(QStringLiteral("done ") + QString::fromLatin1(dialog.command), 30000));
    }
    QVERIFY(client.run(QStringLiteral("exit"), 30000) || !client.isRunning());
}

QTEST_MAIN(TestWindowTitles)
#include "tst_WindowTitles.moc"
