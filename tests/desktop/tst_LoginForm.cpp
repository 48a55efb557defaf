// The login dialog driven offscreen against the demo service, with a temporary program folder.

#include "service/LoginFiles.h"
#include "desktop/LoginForm.h"
#include "service/LoginLog.h"
#include "desktop/LoginUnit.h"
#include "desktop/ProxyUnit.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "service/myFun.h"
#include "desktop/WindowOwners.h"

#include "desktop/ServiceWebPage.h"
#include "desktop/WebFormUnit.h"
#include "platform/Clock.h"
#include "platform/Gbk.h"
#include "platform/ProfileIni.h"
#include "platform/ShortDate.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"
#include "support/FreePort.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/ShellRecorder.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

// The scrambled password exactly as the configuration file must hold it.
QByteArray scrambled(const QString &password)
{
    // XORs each GBK byte with the key byte at i % 4, so the pattern repeats; byte 4, for example,
    // uses key byte 0 again. Applying it twice gives back the input. The tests compare the ini
    // file's raw bytes against this result.
    const QByteArray key = "wump";
    QByteArray bytes = Gbk::encode(password);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes.at(i) ^ key.at(i % key.size()));
    return bytes;
}

// A code table of one stock, as a fresh file holds it.
const QByteArray FreshTable = "SH|SH600000|600000|600000|PFYH\r";

// Code tables written just now: a login fetches neither of them.
void writeFreshCodeTables(const TempProgramFolder &folder)
{
    // Both files get the current modification time. That is well inside the two-hour window tested
    // by codeTableRule, so a login leaves them alone and logs just its first two lines.
    folder.writeFile(QStringLiteral("codetable.dat"), FreshTable);
    folder.writeFile(QStringLiteral("codetablehk.dat"), FreshTable);
}

QByteArray iniValue(const TempProgramFolder &folder, const char *key)
{
    // Reads raw bytes from [application] in marvosk.ini. Because the default is "<missing>", a row
    // that expects an empty value fails if the key is absent rather than written empty.
    return ProfileIni::readBytes(folder.file(QStringLiteral("marvosk.ini")), "application", key, "<missing>");
}

QStringList logLines(const TempProgramFolder &folder)
{
    // Empty content gives an empty list. Otherwise the bytes are decoded from GBK and split at
    // CRLF.
    const QByteArray content = folder.readFile(QStringLiteral("log.log"));
    if (content.isEmpty())
        return {};
    QStringList lines = Gbk::decode(content).split(QStringLiteral("\r\n"));
    // A log ending in CRLF leaves an empty last piece; dropping it makes the list size equal the
    // number of entries.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One login dialog on screen, its controls found by name.
struct Dialog
{
    // Members are initialised in declaration order, so form must come first: each later line looks
    // up a child of it. The pointers are not checked for null.
    std::unique_ptr<TLoginForm> form = std::make_unique<TLoginForm>();
    QLineEdit *userName = form->findChild<QLineEdit *>(QStringLiteral("UserName"));
    QLineEdit *password = form->findChild<QLineEdit *>(QStringLiteral("Passwd"));
    QCheckBox *saveUser = form->findChild<QCheckBox *>(QStringLiteral("saveuser"));
    QCheckBox *savePass = form->findChild<QCheckBox *>(QStringLiteral("savepass"));
    QPushButton *login = form->findChild<QPushButton *>(QStringLiteral("LoginButton"));

    // Shows the dialog and waits until its update check has let the user log in.
    bool showReady()
    {
        form->show();
        // The login button starts disabled (see layout) and is enabled once the update check lets
        // the user log in. This returns false if that takes more than 10 s.
        return QTest::qWaitFor([this] { return login->isEnabled(); }, 10000);
    }

    // The click can return before the service answers, which is why callers wait with QTRY_ for
    // the result or the message.
    void logIn(const QString &user, const QString &pass, bool rememberUser = false, bool rememberPass = false)
    {
        userName->setText(user);
        password->setText(pass);
        saveUser->setChecked(rememberUser);
        savePass->setChecked(rememberPass);
        QTest::mouseClick(login, Qt::LeftButton);
    }
};

} // namespace

// Slots run in declaration order. init and cleanup bracket every row, and m_demo stays up for the
// whole run.
class TestLoginForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void showLoginForm_data();
    void showLoginForm();
    void keys();
    void emptyFields_data();
    void emptyFields();
    void refused_data();
    void refused();
    void loggedIn_data();
    void loggedIn();
    void rememberedCredentials_data();
    void rememberedCredentials();
    void logOfFullLogin();
    void connectionError_data();
    void connectionError();
    void folderInPlaceOfALoginFile_data();
    void folderInPlaceOfALoginFile();
    void codeTableAge_data();
    void codeTableAge();
    void codeTableRule_data();
    void codeTableRule();
    void updateCheck_data();
    void updateCheck();
    void serviceDown();
    void cancelDuringLogin_data();
    void cancelDuringLogin();
    void signUpPage();
    void proxyButton();
    void scrambledFormsThatCannotBeStored_data();
    void scrambledFormsThatCannotBeStored();
    void valuesOutsideCodePage936_data();
    void valuesOutsideCodePage936();
    void logStamp();

private:
    std::unique_ptr<DemoService> m_demo;
};

void TestLoginForm::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
}

// Resets only UserInfo. SysInfo is not reset here, so proxyButton clears it itself.
void TestLoginForm::init()
{
    UserInfo = TUserInfo();
}

// Undoes what single tests change: the main window registered by updateCheck, the clock fixed by
// codeTableAge, and the version the demo service announces.
void TestLoginForm::cleanup()
{
    setMainFormWidget(nullptr);
    Clock::reset();
    // A folder without ver.dll counts as version 1.0 (see updateCheck_data). Announcing "1.0"
    // again keeps later dialogs from starting the updater.
    QVERIFY(m_demo->setVersion(QStringLiteral("1.0")));
}

void TestLoginForm::layout()
{
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QCOMPARE(dialog.form->windowTitle(), QStringLiteral("    用户登录"));
    QCOMPARE(dialog.form->size(), QSize(353, 246));
    QCOMPARE(dialog.password->echoMode(), QLineEdit::Password);
    // Disabled before showing, since the update check has not yet run. showReady below waits for
    // it.
    QVERIFY(!dialog.login->isEnabled());
    const auto *banner = dialog.form->findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(banner);
    QCOMPARE(banner->pixmap().size(), QSize(354, 90));
    QVERIFY(dialog.showReady());
    QVERIFY(!dialog.form->findChild<QLabel *>(QStringLiteral("CheckUpdateLab"))->isVisible());
}

void TestLoginForm::showLoginForm_data()
{
    QTest::addColumn<bool>("logIn");
    QTest::newRow("cancelled") << false;
    QTest::newRow("logged in") << true;
}

// ShowLoginForm runs the dialog modally and returns true only after a successful login. Fresh code
// tables spare that login a fetch.
void TestLoginForm::showLoginForm()
{
    QFETCH(bool, logIn);
    TempProgramFolder folder(m_demo->baseUrl());
    writeFreshCodeTables(folder);
    // The dialog is modal: the driver acts on it from the event loop once its update check is done.
    const LoginDriver driver(logIn ? LoginDriver::demoUser() : QString(), LoginDriver::demoPassword());
    // With an empty user name the driver's run ends with false and UserInfo left empty; with the
    // demo user it ends with true and the demo name stored.
    QCOMPARE(ShowLoginForm(), logIn);
    QVERIFY(LoginForm);   // kept for the run
    QVERIFY(!LoginForm->isVisible());
    QVERIFY(driver.sawDialog());
    QCOMPARE(UserInfo.UserName, logIn ? QStringLiteral("demo") : QString());
}

// Return in the user name and Up/Down move focus between the two fields. Return in the password
// field and Escape neither log in nor close. No log file and an empty UserInfo confirm that no
// login started.
void TestLoginForm::keys()
{
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QVERIFY(dialog.showReady());
    QApplication::setActiveWindow(dialog.form.get());
    MessageBoxAnswers answerer;

    dialog.userName->setFocus();
    // The form was made the active window above, so these key presses move focus as they would on
    // screen.
    QTest::keyClick(dialog.userName, Qt::Key_Return);
    QVERIFY(dialog.password->hasFocus());
    QTest::keyClick(dialog.password, Qt::Key_Up);
    QVERIFY(dialog.userName->hasFocus());
    QTest::keyClick(dialog.userName, Qt::Key_Down);
    QVERIFY(dialog.password->hasFocus());

    // Enter in the password field does not log in, Esc does not leave the dialog.
    dialog.userName->setText(QStringLiteral("demo"));
    dialog.password->setText(QStringLiteral("stock888"));
    QTest::keyClick(dialog.password, Qt::Key_Return);
    QTest::keyClick(dialog.password, Qt::Key_Escape);
    // A login or a close, even one posted for later, has run once the events posted so far are handled.
    QVERIFY(handlePostedEvents());
    QVERIFY(dialog.form->isVisible());
    QVERIFY(UserInfo.UserName.isEmpty());
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("log.log"))));
}

void TestLoginForm::emptyFields_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no user name") << QString() << QStringLiteral("stock888") << QStringLiteral("请输入用户名") << QStringLiteral("UserName");
    QTest::newRow("no password") << QStringLiteral("demo") << QString() << QStringLiteral("请输入密码") << QStringLiteral("Passwd");
}

// These checks happen before anything goes to the service: no log file is written, the box names
// the empty field, focus goes to it and the button stays enabled.
void TestLoginForm::emptyFields()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QVERIFY(dialog.showReady());
    QApplication::setActiveWindow(dialog.form.get());
    MessageBoxAnswers answerer;
    dialog.logIn(user, password);
    // QTRY_ because the box can appear after mouseClick has returned.
    QTRY_COMPARE(answerer.texts(), QStringList{message});
    QVERIFY(dialog.form->focusWidget());
    QCOMPARE(dialog.form->focusWidget()->objectName(), focus);
    QVERIFY(dialog.form->isVisible());
    QVERIFY(dialog.login->isEnabled());
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("log.log"))));
}

void TestLoginForm::refused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << QStringLiteral("demo") << QStringLiteral("wrong") << QStringLiteral("用户名或密码错误");
    // The blank is content: it goes to the service, which refuses it.
    QTest::newRow("blank password") << QStringLiteral("demo") << QStringLiteral(" ") << QStringLiteral("用户名或密码错误");
    QTest::newRow("fail in lower case") << QStringLiteral("locked") << QStringLiteral("locked1") << QStringLiteral("账户已停用");
}

// Both remember boxes are checked, but a refused login writes no marvosk.ini and leaves UserInfo
// empty.
void TestLoginForm::refused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QVERIFY(dialog.showReady());
    MessageBoxAnswers answerer;
    dialog.logIn(user, password, true, true);
    QTRY_COMPARE(answerer.texts(), QStringList{message});
    QTRY_VERIFY(dialog.login->isEnabled());
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(dialog.form->result(), 0);
    QVERIFY(UserInfo.UserName.isEmpty());
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("marvosk.ini"))));
    // The first two of the four lines listed in logOfFullLogin; a refusal adds none.
    QCOMPARE(logLines(folder).size(), 2);
}

// The rows cover how the service's reply is read. A non-numeric day count gives EndDays 0, a
// balance beyond range gives Money 0.0 while the days stay 90, and a three-line reply leaves the
// grade empty, the end date null and both numbers zero.
void TestLoginForm::loggedIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<int>("endDays");
    QTest::addColumn<double>("money");
    const QDate today = QDate::currentDate();
    QTest::newRow("seven lines") << QStringLiteral("demo") << QStringLiteral("stock888") << QStringLiteral("VIP会员")
                                 << today.addDays(365) << 365 << 1280.5;
    QTest::newRow("days not a number") << QStringLiteral("nodays") << QStringLiteral("nodays")
                                       << QStringLiteral("钻石会员") << today.addDays(90) << 0 << 88.5;
    QTest::newRow("balance beyond range") << QStringLiteral("hugecoins") << QStringLiteral("hugecoins")
                                          << QStringLiteral("钻石会员") << today.addDays(90) << 90 << 0.0;
    QTest::newRow("three lines") << QStringLiteral("brief") << QStringLiteral("brief1") << QString() << QDate() << 0 << 0.0;
}

// Fresh tables stay byte for byte as written, and the log keeps two lines, because no fetch
// happens.
void TestLoginForm::loggedIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, grade);
    QFETCH(QDate, endDate);
    QFETCH(int, endDays);
    QFETCH(double, money);
    TempProgramFolder folder(m_demo->baseUrl());
    writeFreshCodeTables(folder);
    Dialog dialog;
    QVERIFY(dialog.showReady());
    MessageBoxAnswers answerer;
    dialog.logIn(user, password);
    QTRY_COMPARE(dialog.form->result(), int(QDialog::Accepted));
    QVERIFY(!dialog.form->isVisible());
    QVERIFY(answerer.texts().isEmpty());
    QCOMPARE(UserInfo.UserName, user);
    QCOMPARE(UserInfo.Password, password);
    QCOMPARE(UserInfo.Grade, grade);
    QCOMPARE(UserInfo.EndTime.date(), endDate);
    QCOMPARE(UserInfo.EndDays, endDays);
    QCOMPARE(UserInfo.Money, money);
    QCOMPARE(logLines(folder).size(), 2);
    QCOMPARE(folder.readFile(QStringLiteral("codetable.dat")), FreshTable);
}

// The user name is stored as its GBK bytes and the password in scrambled form. An unchecked box
// stores an empty value. The last two rows check both boxes, yet the password is stored empty.
void TestLoginForm::rememberedCredentials_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("saveUser");
    QTest::addColumn<bool>("savePass");
    QTest::addColumn<QByteArray>("storedUser");
    QTest::addColumn<QByteArray>("storedPassword");
    QTest::newRow("both remembered") << QStringLiteral("trial") << QStringLiteral("trial") << true << true
                                     << QByteArray("trial") << scrambled(QStringLiteral("trial"));
    QTest::newRow("Chinese name and password") << QStringLiteral("张三") << QStringLiteral("密码123") << true << true
                                               << Gbk::encode(QStringLiteral("张三")) << scrambled(QStringLiteral("密码123"));
    QTest::newRow("sample account remembered") << QStringLiteral("demo") << QStringLiteral("stock888") << true << true
                                               << QByteArray("demo") << scrambled(QStringLiteral("stock888"));
    QTest::newRow("name only") << QStringLiteral("demo") << QStringLiteral("stock888") << true << false
                               << QByteArray("demo") << QByteArray();
    QTest::newRow("nothing") << QStringLiteral("demo") << QStringLiteral("stock888") << false << false
                             << QByteArray() << QByteArray();
    // Passwords whose scrambled form the file cannot carry are not remembered: "m" at the
    // third place scrambles to a zero byte, "z" at the first to a carriage return.
    QTest::newRow("scrambles to a zero byte") << QStringLiteral("zero") << QStringLiteral("demo123") << true << true
                                              << QByteArray("zero") << QByteArray();
    QTest::newRow("password the file cannot carry") << QStringLiteral("quirk") << QStringLiteral("z1234") << true << true
                                                    << QByteArray("quirk") << QByteArray();
}

// The preloaded file spells true as "TRUE" and "1", and both read as checked. The values written
// back use "True" and "False".
void TestLoginForm::rememberedCredentials()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, saveUser);
    QFETCH(bool, savePass);
    QFETCH(QByteArray, storedUser);
    QFETCH(QByteArray, storedPassword);
    TempProgramFolder folder(m_demo->baseUrl());
    writeFreshCodeTables(folder);
    // Remembered from an earlier run: restored when the dialog shows.
    folder.writeFile(QStringLiteral("marvosk.ini"), "[application]\r\nusername=earlier\r\nsaveuser=TRUE\r\npassword="
                                                        + scrambled(QStringLiteral("secret")) + "\r\nsavepass=1\r\n");
    {
        // Scoped so this dialog is destroyed before the file is read. The second dialog then shows
        // what a later start restores.
        Dialog dialog;
        QVERIFY(dialog.showReady());
        QCOMPARE(dialog.userName->text(), QStringLiteral("earlier"));
        QCOMPARE(dialog.password->text(), QStringLiteral("secret"));
        QVERIFY(dialog.saveUser->isChecked());
        QVERIFY(dialog.savePass->isChecked());
        dialog.logIn(user, password, saveUser, savePass);
        QTRY_COMPARE(dialog.form->result(), int(QDialog::Accepted));
    }
    QCOMPARE(iniValue(folder, "username"), storedUser);
    QCOMPARE(iniValue(folder, "saveuser"), QByteArray(saveUser ? "True" : "False"));
    QCOMPARE(iniValue(folder, "password"), storedPassword);
    QCOMPARE(iniValue(folder, "savepass"), QByteArray(savePass ? "True" : "False"));

    Dialog next;
    QVERIFY(next.showReady());
    QCOMPARE(next.userName->text(), Gbk::decode(storedUser));
    // When no password was stored the field comes back empty; otherwise it holds the plain
    // password, unscrambled again.
    QCOMPARE(next.password->text(), storedPassword.isEmpty() ? QString() : password);
    QCOMPARE(next.saveUser->isChecked(), saveUser);
    QCOMPARE(next.savePass->isChecked(), savePass);
}

// No code tables exist beforehand, so the login fetches both and the log has four lines, in the
// order checked below.
void TestLoginForm::logOfFullLogin()
{
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QVERIFY(dialog.showReady());
    dialog.logIn(QStringLiteral("demo"), QStringLiteral("stock888"));
    QTRY_COMPARE(dialog.form->result(), int(QDialog::Accepted));

    const QStringList lines = logLines(folder);
    const QStringList messages{QStringLiteral(":开始登录,发送用户和密码..."), QStringLiteral(":收到用户数据...."),
                               QStringLiteral(":获取代码表 codetable.dat.."), QStringLiteral(":获取代码表 codetablehk.dat..")};
    QCOMPARE(lines.size(), messages.size());
    // Hour, minute, and the minute once more.
    const QRegularExpression stamp(QStringLiteral("^([0-2][0-9]):([0-5][0-9]):\\2$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(stamp.match(lines.at(i).left(8)).hasMatch(), qPrintable(lines.at(i)));
        QCOMPARE(lines.at(i).mid(8), messages.at(i));
    }
    // The last entry also ends with CRLF, which logLines relies on to drop the empty tail.
    QVERIFY(folder.readFile(QStringLiteral("log.log")).endsWith("\r\n"));

    // Both tables came from the service, unpacked.
    const QByteArray shanghai = folder.readFile(QStringLiteral("codetable.dat"));
    const QByteArray hongKong = folder.readFile(QStringLiteral("codetablehk.dat"));
    QVERIFY(Gbk::decode(shanghai).contains(QStringLiteral("SH600000")));
    QVERIFY(Gbk::decode(hongKong).contains(QStringLiteral("HKHK")));
}

void TestLoginForm::connectionError_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("storedUser");
    // The steps before the failure keep what they stored.
    QTest::newRow("expiry is no date") << QStringLiteral("nodate") << QStringLiteral("nodate");
}

// The login fails on a reply whose expiry is not a date. The user name set before that step stays
// in UserInfo, but no marvosk.ini is written even though remembering the name was asked for.
void TestLoginForm::connectionError()
{
    QFETCH(QString, user);
    QFETCH(QString, storedUser);
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QVERIFY(dialog.showReady());
    MessageBoxAnswers answerer;
    // Except for "demo", the accounts used here take the user name as their password.
    dialog.logIn(user, user == QLatin1String("demo") ? QStringLiteral("stock888") : user, true);
    QTRY_COMPARE(answerer.texts(), QStringList{QStringLiteral("网络连接错误,请重试")});
    QVERIFY(dialog.login->isEnabled());
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(UserInfo.UserName, storedUser);
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("marvosk.ini"))));
}

void TestLoginForm::folderInPlaceOfALoginFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("log.log") << QStringLiteral("log.log");
    QTest::newRow("marvosk.ini") << QStringLiteral("marvosk.ini");
}

// A folder where the log or the remembered login belongs reads as no file: the login goes on
// without writing there, and the folder keeps what it holds.
void TestLoginForm::folderInPlaceOfALoginFile()
{
    QFETCH(QString, name);
    TempProgramFolder folder(m_demo->baseUrl());
    // Writing a file inside the name creates a folder there, in place of the log or ini file.
    folder.writeFile(name + QStringLiteral("/keep"), "x");
    Dialog dialog;
    QVERIFY(dialog.showReady());
    MessageBoxAnswers answerer;
    dialog.logIn(QStringLiteral("demo"), QStringLiteral("stock888"), true, true);
    QTRY_COMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(UserInfo.UserName, QStringLiteral("demo"));
    QCOMPARE(folder.readFile(name + QStringLiteral("/keep")), QByteArray("x"));
    // The login added nothing inside the folder; "keep" is still the only entry.
    QCOMPARE(QDir(folder.file(name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("keep")});
}

// The clock is set to the file time minus ageSeconds. A negative age, e.g. -(2·3600 − 60) = -7140,
// puts now 1 h 59 min after the file's time, which is no fetch. Exactly 2 h in either direction
// fetches.
void TestLoginForm::codeTableAge_data()
{
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("1 h 59 min ago") << qint64(-(2 * 3600 - 60)) << false;
    QTest::newRow("2 h ago") << qint64(-2 * 3600) << true;
    QTest::newRow("1 h 59 min ahead") << qint64(2 * 3600 - 60) << false;
    QTest::newRow("2 h ahead") << qint64(2 * 3600) << true;
}

void TestLoginForm::codeTableAge()
{
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, fetched);
    TempProgramFolder folder(m_demo->baseUrl());
    const QDateTime written(QDate(2026, 3, 2), QTime(10, 0));
    // The login reads now from Clock. cleanup resets it after the row.
    Clock::setFixed(written.addSecs(-ageSeconds));
    const QByteArray old = FreshTable;
    for (const QString &name : {QStringLiteral("codetable.dat"), QStringLiteral("codetablehk.dat")}) {
        folder.writeFile(name, old);
        QFile file(folder.file(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Sets the modification time that the age rule measures, here 10:00 on the given day.
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
    }
    Dialog dialog;
    QVERIFY(dialog.showReady());
    dialog.logIn(QStringLiteral("demo"), QStringLiteral("stock888"));
    QTRY_COMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(folder.readFile(QStringLiteral("codetable.dat")) != old, fetched);
    QCOMPARE(folder.readFile(QStringLiteral("codetablehk.dat")) != old, fetched);
    // A fetch logs one extra line per table, so four lines instead of two.
    QCOMPARE(logLines(folder).size(), fetched ? 4 : 2);
}

void TestLoginForm::codeTableRule_data()
{
    QTest::addColumn<qint64>("nowMinusWritten");
    QTest::addColumn<bool>("fetch");
    QTest::newRow("just written") << qint64(0) << false;
    QTest::newRow("1:59:59.999 old") << qint64(2 * 3600 * 1000 - 1) << false;
    QTest::newRow("2:00:00 old") << qint64(2 * 3600 * 1000) << true;
    QTest::newRow("1:59:59.999 ahead") << -qint64(2 * 3600 * 1000 - 1) << false;
    QTest::newRow("2:00:00 ahead") << -qint64(2 * 3600 * 1000) << true;
    QTest::newRow("a week old") << qint64(7LL * 24 * 3600 * 1000) << true;
}

// Calls the rule directly. It compares the file time with the given now in either direction, and
// the cut-off is exactly 7,200,000 ms: 7,199,999 ms does not fetch.
void TestLoginForm::codeTableRule()
{
    QFETCH(qint64, nowMinusWritten);
    QFETCH(bool, fetch);
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("codetable.dat"));
    // A file that does not exist yet needs fetching.
    QVERIFY(CodeTableNeedsFetch(path, QDateTime::currentDateTime()));   // missing
    folder.writeFile(QStringLiteral("codetable.dat"), FreshTable);
    const QDateTime written = TFun::GetFileDate(path);
    QCOMPARE(CodeTableNeedsFetch(path, written.addMSecs(nowMinusWritten)), fetch);
}

// The announced version is compared as an exact string with ver= under [ver] in ver.dll, or with
// "1.0" when there is no file. A trailing blank or a different letter case counts as a newer
// version.
void TestLoginForm::updateCheck_data()
{
    QTest::addColumn<QByteArray>("verFile");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("updates");
    QTest::newRow("newer version, no ver.dll") << QByteArray() << QStringLiteral("2.0") << true;
    QTest::newRow("same as ver.dll") << QByteArray("[ver]\r\nver=2.1\r\n") << QStringLiteral("2.1") << false;
    QTest::newRow("no ver.dll means 1.0") << QByteArray() << QStringLiteral("1.0") << false;
    QTest::newRow("answer with trailing blank") << QByteArray("[ver]\r\nver=2.1\r\n") << QStringLiteral("2.1 ") << true;
    QTest::newRow("letter case counts") << QByteArray("[ver]\r\nver=v2\r\n") << QStringLiteral("V2") << true;
}

// ShellRecorder records the programs the client starts. The main window is registered so the test
// can see it close together with the dialog.
void TestLoginForm::updateCheck()
{
    QFETCH(QByteArray, verFile);
    QFETCH(QString, announced);
    QFETCH(bool, updates);
    TempProgramFolder folder(m_demo->baseUrl());
    if (!verFile.isEmpty())
        folder.writeFile(QStringLiteral("ver.dll"), verFile);
    const ShellRecorder shell;
    QVERIFY(m_demo->setVersion(announced));
    QWidget mainWindow;
    mainWindow.show();
    setMainFormWidget(&mainWindow);

    Dialog dialog;
    if (updates) {
        dialog.form->show();
        // The updater is started without arguments, the client ends.
        QTRY_COMPARE_WITH_TIMEOUT(shell.started().size(), 1, 10000);
        // The started program is "update" in the program folder. cleanPath evens out differences
        // in how the two paths are written.
        QCOMPARE(QDir::cleanPath(shell.started().first().program), QDir::cleanPath(folder.file(QStringLiteral("update"))));
        QCOMPARE(shell.started().first().arguments, QStringList{});
        QTRY_VERIFY(!dialog.form->isVisible());
        QVERIFY(!mainWindow.isVisible());
        QCOMPARE(dialog.form->result(), int(QDialog::Rejected));
    } else {
        // The check has ended once the user may log in: the updater would have been started by then.
        QVERIFY(dialog.showReady());
        // Checked after showReady, by which time the updater would already have been recorded.
        QVERIFY(shell.started().isEmpty());
        QVERIFY(mainWindow.isVisible());
        QVERIFY(dialog.form->isVisible());
    }
}

// The update check gets no answer and enables login anyway. The login then writes only its first
// log line, shows no box, and stores no user or ini.
void TestLoginForm::serviceDown()
{
    TempProgramFolder folder(unusedServiceHost());
    const ShellRecorder shell;
    Dialog dialog;
    QVERIFY(dialog.showReady());   // no answer: no update
    QVERIFY(shell.started().isEmpty());
    MessageBoxAnswers answerer;
    dialog.logIn(QStringLiteral("demo"), QStringLiteral("stock888"), true, true);
    QTRY_COMPARE(logLines(folder).size(), 1);
    QTRY_VERIFY(dialog.login->isEnabled());
    // Runs the events posted so far, so a box queued after the failure would be recorded before
    // the check.
    QVERIFY(handlePostedEvents());
    QVERIFY(answerer.texts().isEmpty());
    QVERIFY(dialog.form->isVisible());
    QVERIFY(UserInfo.UserName.isEmpty());
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("marvosk.ini"))));
    QVERIFY(shell.started().isEmpty());
}

void TestLoginForm::cancelDuringLogin_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("refused") << QStringLiteral("wrong") << int(QDialog::Rejected);
    QTest::newRow("logged in") << QStringLiteral("stock888") << int(QDialog::Accepted);
}

// The service delays its answer by 600 ms, and the cancel button is pressed at 200 ms while the
// login waits. The dialog is still visible just after the press, and the result then follows the
// service's answer: Rejected for a refusal, Accepted for a success.
void TestLoginForm::cancelDuringLogin()
{
    QFETCH(QString, password);
    QFETCH(int, result);
    TempProgramFolder folder(m_demo->baseUrl());
    writeFreshCodeTables(folder);
    Dialog dialog;
    QVERIFY(dialog.showReady());
    MessageBoxAnswers answerer;
    QVERIFY(m_demo->setDelay(600));
    bool visibleAfterCancel = false;
    QTimer::singleShot(200, dialog.form.get(), [&] {
        dialog.form->findChild<QPushButton *>(QStringLiteral("bsSkinButton2"))->click();
        visibleAfterCancel = dialog.form->isVisible();
    });
    dialog.logIn(QStringLiteral("demo"), password);
    // Turned off again so later rows get prompt answers.
    QVERIFY(m_demo->setDelay(0));
    QVERIFY(visibleAfterCancel);   // the press finishes first
    // No QTRY_ here: the test expects the click to return only after the delayed answer has closed
    // the dialog.
    QVERIFY(!dialog.form->isVisible());
    QCOMPARE(dialog.form->result(), result);
}

void TestLoginForm::signUpPage()
{
    TempProgramFolder folder(m_demo->baseUrl());
    Dialog dialog;
    QVERIFY(dialog.showReady());
    MessageBoxAnswers answerer;
    QString caption;
    QSize size;
    bool submitted = false;
    bool trying = false;
    // The page window is modal: drive it from the event loop while the click waits for it.
    QTimer driver;
    // Measures the time since the page was opened, for the 20 s guard below.
    QElapsedTimer elapsed;
    elapsed.start();
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!WebForm || !WebForm->isVisible())
            return;
        // Closing the page window ends the modal wait inside mouseClick, so a page that never
        // loads fails the comparisons instead of hanging.
        if (elapsed.elapsed() > 20000) {   // never hang the suite
            WebForm->close();
            return;
        }
        caption = WebForm->windowTitle();
        size = WebForm->size();
        // runJavaScript returns at once. trying blocks a second script while one is running, and
        // submitted stops further attempts once the button has been clicked.
        if (submitted || trying)
            return;
        // Fills and sends the form once the page has it.
        trying = true;
        WebForm->WebBrowser->page()->runJavaScript(
            QStringLiteral("(function () {"
                           "  var button = document.getElementById('submit');"
                           "  if (!button) return false;"
                           "  document.getElementById('username').value = 'newcomer';"
                           "  document.getElementById('password').value = 'pw1';"
                           "  document.getElementById('mobile').value = '13800000000';"
                           "  button.click();"
                           "  return true;"
                           "})()"),
            [&](const QVariant &done) {
                // The script returns false while the page has no submit button, so the next tick
                // tries again.
                submitted = done.toBool();
                trying = false;
            });
    });
    driver.start(50);
    QTest::mouseClick(dialog.form->findChild<QLabel *>(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("用户注册"));
    QCOMPARE(size, QSize(790, 590));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("注册成功,请登录")});
    // The click returns after the page window is gone, with the success box answered. The new
    // account then logs in like any other.
    QVERIFY(!WebForm);   // freed after use

    // The new account logs in.
    writeFreshCodeTables(folder);
    dialog.logIn(QStringLiteral("newcomer"), QStringLiteral("pw1"));
    QTRY_COMPARE(dialog.form->result(), int(QDialog::Accepted));
}

// The proxy button opens ProxyForm modally, and the timer fills it in from the event loop while
// the click waits.
void TestLoginForm::proxyButton()
{
    TempProgramFolder folder(m_demo->baseUrl());
    SysInfo = TSysInfo();
    Dialog dialog;
    QVERIFY(dialog.showReady());
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!ProxyForm || !ProxyForm->isVisible())
            return;
        // Stopped first so the form is filled and confirmed just once.
        driver.stop();
        ProxyForm->findChild<QLineEdit *>(QStringLiteral("ProxyServer"))->setText(QStringLiteral("127.0.0.1"));
        ProxyForm->findChild<QLineEdit *>(QStringLiteral("ProxyPort"))->setText(QStringLiteral("1080"));
        ProxyForm->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    driver.start(20);
    QTest::mouseClick(dialog.form->findChild<QPushButton *>(QStringLiteral("bsSkinButton1")), Qt::LeftButton);
    QVERIFY(!ProxyForm);   // freed after use
    QCOMPARE(SysInfo.ProxyHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(SysInfo.ProxyPort, 1080);
    // No type was chosen and SysInfo was reset, and an empty type selects Socks5 (see
    // proxyShowsSettings), so that is what is stored.
    QCOMPARE(SysInfo.ProxyType, QStringLiteral("Socks5"));
    // init leaves SysInfo alone, so the test clears it here.
    SysInfo = TSysInfo();
}

// Refused: a zero byte, CR, LF, a blank or tab at either end, and a value wrapped in a matching
// pair of single or double quotes. Allowed: inner blanks and quotes, a single unmatched quote, and
// the empty value.
void TestLoginForm::scrambledFormsThatCannotBeStored_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << QByteArray("\x13\x10\x18\x02") << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("inner blank and quote") << QByteArray("a b\"c") << true;
    QTest::newRow("zero byte") << QByteArray("a\0b", 3) << false;
    QTest::newRow("carriage return") << QByteArray("a\rb") << false;
    QTest::newRow("line feed") << QByteArray("a\nb") << false;
    QTest::newRow("leading blank") << QByteArray(" ab") << false;
    QTest::newRow("trailing tab") << QByteArray("ab\t") << false;
    QTest::newRow("double quotes around") << QByteArray("\"ab\"") << false;
    QTest::newRow("single quotes around") << QByteArray("'ab'") << false;
    QTest::newRow("one quote only") << QByteArray("\"ab") << true;
}

void TestLoginForm::scrambledFormsThatCannotBeStored()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, storable);
    QCOMPARE(CanStoreScrambled(value), storable);
    if (!storable)
        return;
    // What is judged storable comes back whole.
    TempProgramFolder folder;
    // A value judged storable must come back byte for byte through a write and a read of the ini
    // file.
    ProfileIni::writeBytes(folder.file(QStringLiteral("t.ini")), "s", "k", value);
    QCOMPARE(ProfileIni::readBytes(folder.file(QStringLiteral("t.ini")), "s", "k", "<missing>"), value);
}

void TestLoginForm::valuesOutsideCodePage936_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("keptUser");
    QTest::addColumn<QString>("keptPassword");
    QTest::newRow("both storable") << QStringLiteral("张三") << QStringLiteral("stock888") << QStringLiteral("张三")
                                   << QStringLiteral("stock888");
    QTest::newRow("password with umlaut") << QStringLiteral("demo") << QStringLiteral("Käse1") << QStringLiteral("demo")
                                          << QString();
    QTest::newRow("user name with umlaut") << QStringLiteral("Jörg") << QStringLiteral("stock888") << QString()
                                           << QStringLiteral("stock888");
    QTest::newRow("emoji in both") << QStringLiteral("a\U0001F600") << QStringLiteral("p\U0001F600") << QString()
                                   << QString();
}

// User name and password are judged separately. A name outside GBK, such as one with ö, is dropped
// while the password is kept, and the reverse; an emoji in both drops both.
void TestLoginForm::valuesOutsideCodePage936()
{
    QFETCH(QString, userName);
    QFETCH(QString, password);
    QFETCH(QString, keptUser);
    QFETCH(QString, keptPassword);
    TempProgramFolder folder;
    // A value the file cannot carry whole is not remembered, rather than remembered changed.
    WriteRememberedLogin({userName, password, true, true});
    const RememberedLogin read = ReadRememberedLogin();
    QCOMPARE(read.userName, keptUser);
    QCOMPARE(read.password, keptPassword);
}

// Seconds are ignored and the minute is written twice, with two-digit fields: 14:05:41 gives
// "14:05:05" and 9:59:00 gives "09:59:59".
void TestLoginForm::logStamp()
{
    QCOMPARE(TLoginLog::Stamp(QTime(14, 5, 41)), QStringLiteral("14:05:05"));
    QCOMPARE(TLoginLog::Stamp(QTime(9, 59, 0)), QStringLiteral("09:59:59"));
}

// main is written out instead of using QTEST_MAIN so the call below can come before the
// QApplication is created.
int main(int argc, char *argv[])
{
    ServiceWebPage::registerSignalSchemes();
    QApplication app(argc, argv);
    TestLoginForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LoginForm.moc"
