// The proxy, password and account dialogs, driven offscreen; the password change against the
// demo service.

#include "desktop/ChpwdUnit.h"
#include "desktop/ProxyUnit.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "desktop/userinfounit.h"

#include "platform/ShortDate.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"
#include "support/FreePort.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Looks up a descendant of the given type and object name. findChild searches recursively by
// default. A miss calls qFatal, which ends the whole run with the missing name, so callers can use
// the pointer without a null check and a renamed widget in a form shows up at once.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// A proxy setting with every field away from its default value. A test that stores it and later
// compares against it with sameProxy therefore notices any single field the dialog overwrote.
TSysInfo proxySample()
{
    TSysInfo info;
    info.ProxyEnabled = true;
    info.ProxyType = QStringLiteral("Socks4");
    info.ProxyHost = QStringLiteral("proxy.example");
    info.ProxyPort = 1080;
    info.ProxyUser = QStringLiteral("pu");
    info.ProxyPassword = QStringLiteral("pp");
    return info;
}

// Equality over just the six proxy fields these tests set and read back, compared member by
// member.
bool sameProxy(const TSysInfo &a, const TSysInfo &b)
{
    return a.ProxyEnabled == b.ProxyEnabled && a.ProxyType == b.ProxyType && a.ProxyHost == b.ProxyHost
        && a.ProxyPort == b.ProxyPort && a.ProxyUser == b.ProxyUser && a.ProxyPassword == b.ProxyPassword;
}

} // namespace

// Qt Test runs the private slots in declaration order. initTestCase runs once, init runs before
// every row, and each *_data slot feeds rows to the slot of the same name through QFETCH.
class TestAccountDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void proxyShowsSettings_data();
    void proxyShowsSettings();
    void proxyStores();
    void proxyDropsInvalidInput_data();
    void proxyDropsInvalidInput();
    void proxyRefusesPortOutOfRange_data();
    void proxyRefusesPortOutOfRange();
    void proxyCancelStoresNothing();

    void passwordChecks_data();
    void passwordChecks();
    void passwordFieldsDropBlanks();
    void passwordChanged();
    void passwordRefused();
    void passwordServiceDown();

    void accountWindow_data();
    void accountWindow();
    void accountGradeIsPlainText();

private:
    // Created once in initTestCase and kept for the whole run. The password tests point a
    // TempProgramFolder at its baseUrl, and nothing here puts back a password that passwordChanged
    // alters on it.
    std::unique_ptr<DemoService> m_demo;
};

// A failing QVERIFY in initTestCase skips every later slot, so no test runs without the demo
// service.
void TestAccountDialogs::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    // accountWindow depends on this format: an end time of 2027-03-09 12:30 must read
    // "2027-03-09", with the time of day dropped.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
}

// SysInfo and UserInfo are globals that the dialogs read and write. Resetting both before every
// row keeps a proxy or password stored by one test from showing up in the next.
void TestAccountDialogs::init()
{
    SysInfo = TSysInfo();
    UserInfo = TUserInfo();
}

// Only the exact text "Socks4" checks the Socks4 button. "Socks5", an empty type and lower-case
// "socks4" all end on Socks5, so the match is case-sensitive and Socks5 is what any other value
// falls back to.
void TestAccountDialogs::proxyShowsSettings_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("socks4");
    QTest::newRow("Socks4") << QStringLiteral("Socks4") << true;
    QTest::newRow("Socks5") << QStringLiteral("Socks5") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("other case") << QStringLiteral("socks4") << false;
}

void TestAccountDialogs::proxyShowsSettings()
{
    QFETCH(QString, type);
    QFETCH(bool, socks4);
    {
        // Built from the reset SysInfo, this form shows port 0 as "0" with the enable box clear.
        // The block destroys it before SysInfo is filled below.
        TProxyForm untouched;   // before any setting
        QCOMPARE(child<QLineEdit>(&untouched, "ProxyPort")->text(), QStringLiteral("0"));
        QVERIFY(!child<QCheckBox>(&untouched, "ProxyEnabled")->isChecked());
    }
    SysInfo = proxySample();
    SysInfo.ProxyType = type;
    // The form takes its values from SysInfo, which is set just above. For example, the sample
    // port 1080 appears as the text "1080".
    TProxyForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("设置代理服务器"));
    QCOMPARE(child<QRadioButton>(&form, "Socks4")->isChecked(), socks4);
    QCOMPARE(child<QRadioButton>(&form, "Socks5")->isChecked(), !socks4);
    QVERIFY(child<QCheckBox>(&form, "ProxyEnabled")->isChecked());
    QCOMPARE(child<QLineEdit>(&form, "ProxyServer")->text(), QStringLiteral("proxy.example"));
    QCOMPARE(child<QLineEdit>(&form, "ProxyPort")->text(), QStringLiteral("1080"));
    QCOMPARE(child<QLineEdit>(&form, "ProxyUserName")->text(), QStringLiteral("pu"));
    auto *password = child<QLineEdit>(&form, "ProxyPassWd");
    QCOMPARE(password->text(), QStringLiteral("pp"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
}

void TestAccountDialogs::proxyStores()
{
    // Starts from the SysInfo that init reset, so every stored value must come from the typed
    // fields.
    TProxyForm form;
    form.show();
    child<QCheckBox>(&form, "ProxyEnabled")->setChecked(true);
    child<QRadioButton>(&form, "Socks4")->setChecked(true);
    child<QLineEdit>(&form, "ProxyServer")->setText(QStringLiteral(" 10.0.0.1 "));
    // The test expects 1080 from this text: a leading blank is accepted and "$438" is read as
    // hexadecimal 0x438 = 4·256 + 3·16 + 8 = 1080. The host above is kept with its blanks.
    child<QLineEdit>(&form, "ProxyPort")->setText(QStringLiteral(" $438"));
    child<QLineEdit>(&form, "ProxyUserName")->setText(QStringLiteral("user"));
    child<QLineEdit>(&form, "ProxyPassWd")->setText(QStringLiteral("secret"));
    // BitBtn1 is the confirming button: the click stores the fields into SysInfo, accepts the
    // dialog and hides it.
    QTest::mouseClick(child<QPushButton>(&form, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    QVERIFY(SysInfo.ProxyEnabled);
    QCOMPARE(SysInfo.ProxyType, QStringLiteral("Socks4"));
    QCOMPARE(SysInfo.ProxyHost, QStringLiteral(" 10.0.0.1 "));   // kept as typed
    QCOMPARE(SysInfo.ProxyPort, 1080);
    QCOMPARE(SysInfo.ProxyUser, QStringLiteral("user"));
    QCOMPARE(SysInfo.ProxyPassword, QStringLiteral("secret"));
}

// Each row breaks a single field: an empty or all-blank server, a port with a letter, an empty
// port, or a blank after the digits. A leading blank is accepted, as proxyStores shows.
void TestAccountDialogs::proxyDropsInvalidInput_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::newRow("empty server") << QString() << QStringLiteral("1080");
    QTest::newRow("blank server") << QStringLiteral("   ") << QStringLiteral("1080");
    QTest::newRow("letter in port") << QStringLiteral("host") << QStringLiteral("10a80");
    QTest::newRow("empty port") << QStringLiteral("host") << QString();
    QTest::newRow("blank after port") << QStringLiteral("host") << QStringLiteral("1080 ");
}

// The dialog closes, yet SysInfo keeps the full sample, including the enabled flag, type and user
// name changed below. Invalid input therefore drops the whole save rather than part of it, and
// shows no message.
void TestAccountDialogs::proxyDropsInvalidInput()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    SysInfo = proxySample();
    MessageBoxAnswers answerer;
    TProxyForm form;
    form.show();
    child<QRadioButton>(&form, "Socks5")->setChecked(true);
    child<QCheckBox>(&form, "ProxyEnabled")->setChecked(false);
    child<QLineEdit>(&form, "ProxyServer")->setText(server);
    child<QLineEdit>(&form, "ProxyPort")->setText(port);
    child<QLineEdit>(&form, "ProxyUserName")->setText(QStringLiteral("other"));
    QTest::mouseClick(child<QPushButton>(&form, "BitBtn1"), Qt::LeftButton);
    QVERIFY(!form.isVisible());   // closes all the same
    QVERIFY(sameProxy(SysInfo, proxySample()));
    // Runs the events posted so far, so a message box queued for later would have been answered
    // and recorded before the check that follows.
    QVERIFY(handlePostedEvents());
    QVERIFY(answerer.texts().isEmpty());
}

// Ports from 1 to 65535 inclusive pass. 0, negative values and anything from 65536 upward are
// refused.
void TestAccountDialogs::proxyRefusesPortOutOfRange_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("refused");
    QTest::newRow("0") << QStringLiteral("0") << true;
    QTest::newRow("-1") << QStringLiteral("-1") << true;
    QTest::newRow("65536") << QStringLiteral("65536") << true;
    QTest::newRow("70000") << QStringLiteral("70000") << true;
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("65535") << QStringLiteral("65535") << false;
}

// Unlike the inputs dropped above, a number outside the range shows a message and leaves the
// dialog open with SysInfo unchanged. An accepted port is stored as its integer, e.g. "65535"
// becomes 65535.
void TestAccountDialogs::proxyRefusesPortOutOfRange()
{
    QFETCH(QString, port);
    QFETCH(bool, refused);
    SysInfo = proxySample();
    // Built before the click, so the modal box raised during the click is answered and its text
    // recorded, instead of blocking mouseClick.
    MessageBoxAnswers answerer;
    TProxyForm form;
    form.show();
    child<QLineEdit>(&form, "ProxyServer")->setText(QStringLiteral("proxy.example"));
    child<QLineEdit>(&form, "ProxyPort")->setText(port);
    QTest::mouseClick(child<QPushButton>(&form, "BitBtn1"), Qt::LeftButton);
    if (refused) {
        // The box was answered while the click ran; the dialog stays for a correction.
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("代理服务器端口必须是1到65535之间的数字")});
        QVERIFY(form.isVisible());
        QVERIFY(sameProxy(SysInfo, proxySample()));
    } else {
        QVERIFY(answerer.texts().isEmpty());
        QVERIFY(!form.isVisible());
        QCOMPARE(SysInfo.ProxyPort, port.toInt());
    }
}

// BitBtn2 rejects the dialog. The server typed before it is not written back to SysInfo.
void TestAccountDialogs::proxyCancelStoresNothing()
{
    SysInfo = proxySample();
    TProxyForm form;
    form.show();
    child<QLineEdit>(&form, "ProxyServer")->setText(QStringLiteral("elsewhere"));
    QTest::mouseClick(child<QPushButton>(&form, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(sameProxy(SysInfo, proxySample()));
}

// Each row breaks just one condition, and the focus column names the edit expected to hold focus
// afterwards. The last row shows the confirmation is compared case-sensitively ("new1" against
// "New1"), with focus going to NewPass rather than NewPass2.
void TestAccountDialogs::passwordChecks_data()
{
    QTest::addColumn<QString>("oldPass");
    QTest::addColumn<QString>("newPass");
    QTest::addColumn<QString>("newPass2");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("old empty") << QString() << QStringLiteral("n") << QStringLiteral("n")
                               << QStringLiteral("旧密码不能为空") << QStringLiteral("OldPass");
    QTest::newRow("new empty") << QStringLiteral("o") << QString() << QStringLiteral("n")
                               << QStringLiteral("新密码不能为空") << QStringLiteral("NewPass");
    QTest::newRow("confirmation empty") << QStringLiteral("o") << QStringLiteral("n") << QString()
                                        << QStringLiteral("确认新密码不能为空") << QStringLiteral("NewPass2");
    QTest::newRow("confirmation differs") << QStringLiteral("o") << QStringLiteral("new1") << QStringLiteral("New1")
                                          << QStringLiteral("两次输入的密码不一致") << QStringLiteral("NewPass");
}

// A failed check shows one message, moves focus to the named field and keeps the dialog open.
// UserInfo.Password stays "trial".
void TestAccountDialogs::passwordChecks()
{
    QFETCH(QString, oldPass);
    QFETCH(QString, newPass);
    QFETCH(QString, newPass2);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // The service is down: any request would show its own message instead.
    TempProgramFolder folder(unusedServiceHost());
    UserInfo.UserName = QStringLiteral("trial");
    UserInfo.Password = QStringLiteral("trial");
    TfrmChpwd form;
    form.show();
    QApplication::setActiveWindow(&form);
    child<QLineEdit>(&form, "OldPass")->setText(oldPass);
    child<QLineEdit>(&form, "NewPass")->setText(newPass);
    child<QLineEdit>(&form, "NewPass2")->setText(newPass2);
    // Installed only after the fields are filled, so it records just the box raised by the click.
    MessageBoxAnswers answerer;
    QTest::mouseClick(child<QPushButton>(&form, "bsSkinButton1"), Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{message});
    QVERIFY(form.focusWidget());
    QCOMPARE(form.focusWidget()->objectName(), focus);
    QVERIFY(form.isVisible());
    QCOMPARE(UserInfo.Password, QStringLiteral("trial"));
}

// The form is never shown; keyClicks still delivers the typed keys to each edit.
void TestAccountDialogs::passwordFieldsDropBlanks()
{
    TfrmChpwd form;
    for (const char *name : {"OldPass", "NewPass", "NewPass2"}) {
        auto *edit = child<QLineEdit>(&form, name);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->setFocus();
        // The leading space of " ab" leaves no trace, and a later lone space adds nothing. Blanks
        // are therefore filtered out as they are typed, in all three fields.
        QTest::keyClicks(edit, QStringLiteral(" ab"));
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        QTest::keyClick(edit, Qt::Key_Space);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
    }
}

// A full change against the demo service. The dialog shows a success box, is accepted and closes,
// and UserInfo.Password takes the new value, so later calls made with UserInfo carry it.
void TestAccountDialogs::passwordChanged()
{
    TempProgramFolder folder(m_demo->baseUrl());
    UserInfo.UserName = QStringLiteral("trial");
    UserInfo.Password = QStringLiteral("trial");
    TfrmChpwd form;
    form.show();
    child<QLineEdit>(&form, "OldPass")->setText(QStringLiteral("trial"));
    child<QLineEdit>(&form, "NewPass")->setText(QStringLiteral("trial-2"));
    child<QLineEdit>(&form, "NewPass2")->setText(QStringLiteral("trial-2"));
    MessageBoxAnswers answerer;
    QTest::mouseClick(child<QPushButton>(&form, "bsSkinButton1"), Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("密码修改成功")});
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    QCOMPARE(UserInfo.Password, QStringLiteral("trial-2"));
    // The service took it: later requests with the new password are answered.
    QVERIFY(CallSoap(QStringLiteral("userinfo"), {UserInfo.UserName, UserInfo.Password}).startsWith(QStringLiteral("OK")));
}

// The typed old password differs from the one in UserInfo. The result is a refusal box, the dialog
// stays open with its fields as typed, and UserInfo.Password is unchanged.
void TestAccountDialogs::passwordRefused()
{
    TempProgramFolder folder(m_demo->baseUrl());
    UserInfo.UserName = QStringLiteral("demo");
    UserInfo.Password = QStringLiteral("stock888");
    TfrmChpwd form;
    form.show();
    child<QLineEdit>(&form, "OldPass")->setText(QStringLiteral("not-it"));
    child<QLineEdit>(&form, "NewPass")->setText(QStringLiteral("x1"));
    child<QLineEdit>(&form, "NewPass2")->setText(QStringLiteral("x1"));
    MessageBoxAnswers answerer;
    QTest::mouseClick(child<QPushButton>(&form, "bsSkinButton1"), Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("旧密码错误")});
    QVERIFY(form.isVisible());
    QCOMPARE(child<QLineEdit>(&form, "NewPass")->text(), QStringLiteral("x1"));
    QCOMPARE(UserInfo.Password, QStringLiteral("stock888"));
}

// Calls ChangePassword directly, without the dialog, against a host where nothing answers. It
// returns false, shows the network-failure text and leaves UserInfo.Password as it was.
void TestAccountDialogs::passwordServiceDown()
{
    TempProgramFolder folder(unusedServiceHost());
    UserInfo.UserName = QStringLiteral("demo");
    UserInfo.Password = QStringLiteral("stock888");
    MessageBoxAnswers answerer;
    QVERIFY(!ChangePassword(UserInfo.UserName, QStringLiteral("stock888"), QStringLiteral("x1")));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("网络故障,密码修改失败,请重试!")});
    QCOMPARE(UserInfo.Password, QStringLiteral("stock888"));
}

// The money text drops a zero fraction (1280.0 → "1280", 0.0 → "0") and keeps a real one (12.5 →
// "12.5", 0.25 → "0.25"). Days are shown as plain integers, including -3.
void TestAccountDialogs::accountWindow_data()
{
    QTest::addColumn<double>("money");
    QTest::addColumn<QString>("moneyText");
    QTest::addColumn<int>("days");
    QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5") << 30;
    QTest::newRow("whole amount") << 1280.0 << QStringLiteral("1280") << 365;
    QTest::newRow("nothing") << 0.0 << QStringLiteral("0") << 0;
    QTest::newRow("negative days") << 0.25 << QStringLiteral("0.25") << -3;
}

// UserInfo is filled before the form is built, and each label is then compared with its field.
void TestAccountDialogs::accountWindow()
{
    QFETCH(double, money);
    QFETCH(QString, moneyText);
    QFETCH(int, days);
    UserInfo.UserName = QStringLiteral("张三");
    UserInfo.Grade = QStringLiteral("普通会员");
    UserInfo.EndTime = QDateTime(QDate(2027, 3, 9), QTime(12, 30));
    UserInfo.EndDays = days;
    UserInfo.Money = money;
    TfrmUserinfo form;
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("用户信息"));
    QCOMPARE(child<QLabel>(&form, "LabUserName")->text(), QStringLiteral("张三"));
    QCOMPARE(child<QLabel>(&form, "LabGrade")->text(), QStringLiteral("普通会员"));
    QCOMPARE(child<QLabel>(&form, "LabMoney")->text(), moneyText);
    // The 12:30 time of the end moment is not shown; only the date appears, in the format set in
    // initTestCase.
    QCOMPARE(child<QLabel>(&form, "LabEndTime")->text(), QStringLiteral("2027-03-09"));
    QCOMPARE(child<QLabel>(&form, "LabEndDays")->text(), QString::number(days));
}

// A grade that looks like markup is shown as the characters the service sent: a picture tag
// naming a local file draws no picture.
void TestAccountDialogs::accountGradeIsPlainText()
{
    // The test saves a 120×24 solid red image and names its path in an img tag as the grade. If
    // the label rendered the grade as rich text, the grab would contain pure red pixels.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(120, 24, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    UserInfo.Grade = QStringLiteral("<img src=\"%1\">").arg(picture);
    TfrmUserinfo form;
    form.show();
    // Waits until the form is exposed, so the grab below shows the label as laid out and painted.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shown = child<QLabel>(&form, "LabGrade")->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            redPixels += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    }
    // The count uses exact equality with QColor(Qt::red). Antialiased text in the label's own
    // colour does not add to it, so zero means no picture was drawn.
    QCOMPARE(redPixels, 0);
}

// QTEST_MAIN creates the QApplication that the widgets need, then runs the slots.
QTEST_MAIN(TestAccountDialogs)

#include "tst_AccountDialogs.moc"
