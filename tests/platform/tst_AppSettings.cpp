#include "platform/AppSettings.h"
#include "platform/ProfileIni.h"
#include "support/TempProgramFolder.h"

#include <QTest>

namespace {

const QByteArray StartSettings = "[settings]\r\nservicehost=http://10.0.0.1:81/\r\nquotefeedhost=http://10.0.0.1:82\r\n"
                                 "scramblerkey=start\r\nhelppage=http://10.0.0.1/help\r\n";
const QByteArray EditedSettings = "[settings]\r\nservicehost=http://10.0.0.2:81\r\nquotefeedhost=http://10.0.0.2:82\r\n"
                                  "scramblerkey=edited\r\nhelppage=http://10.0.0.2/help\r\n";

} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void editWhileRunningWaitsForTheNextStart();
    void clientsOwnWriteReadsTheFileAgain();
    void emptyScramblerKeyFallsBack();
};

// The first setting read fixes every setting of the run: a key read for the first time after
// settings.ini was edited still gives the value of the start.
void TestAppSettings::editWhileRunningWaitsForTheNextStart()
{
    TempProgramFolder folder;
    folder.writeFile(QStringLiteral("settings.ini"), StartSettings);
    QCOMPARE(AppSettings::serviceHost(), QStringLiteral("http://10.0.0.1:81"));

    folder.writeFile(QStringLiteral("settings.ini"), EditedSettings);
    QCOMPARE(AppSettings::serviceHost(), QStringLiteral("http://10.0.0.1:81"));
    QCOMPARE(AppSettings::quoteFeedHost(), QStringLiteral("http://10.0.0.1:82"));
    QCOMPARE(AppSettings::scramblerKey(), QByteArray("start"));
    QCOMPARE(AppSettings::value(QStringLiteral("helppage"), QString()), QStringLiteral("http://10.0.0.1/help"));
    QCOMPARE(AppSettings::value(QStringLiteral("absent"), QStringLiteral("default")), QStringLiteral("default"));
}

void TestAppSettings::clientsOwnWriteReadsTheFileAgain()
{
    TempProgramFolder folder;
    folder.writeFile(QStringLiteral("settings.ini"), StartSettings);
    QCOMPARE(AppSettings::serviceHost(), QStringLiteral("http://10.0.0.1:81"));
    folder.writeFile(QStringLiteral("settings.ini"), EditedSettings);

    ProfileIni::write(folder.file(QStringLiteral("marvosk.ini")), QStringLiteral("application"),
                      QStringLiteral("username"), QStringLiteral("demo"));
    QCOMPARE(AppSettings::serviceHost(), QStringLiteral("http://10.0.0.2:81"));
    QCOMPARE(AppSettings::scramblerKey(), QByteArray("edited"));
}

// An empty key would scramble nothing: an empty or missing setting gives the key that
// scrambled every stored password so far.
void TestAppSettings::emptyScramblerKeyFallsBack()
{
    TempProgramFolder folder;
    QCOMPARE(AppSettings::scramblerKey(), QByteArray("wump"));
    folder.setSetting(QStringLiteral("scramblerkey"), QString());
    QCOMPARE(AppSettings::scramblerKey(), QByteArray("wump"));
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_AppSettings.moc"
