/*
 * Runs the login dialog. On the first show it fills the fields from the remembered login and
 * starts a timer for a single update check. That check either launches the updater and ends the
 * client, or enables the login button. LoginButtonClick checks the fields. Login then sends them,
 * reads the account reply into UserInfo, saves the remembered login, refreshes two code tables and
 * accepts. RunningHandler counts handlers that wait on the service, so a cancel pressed meanwhile
 * is deferred until the last one ends.
 */
#include "LoginForm.h"
#include "desktop/WindowOwners.h"

#include "platform/Clock.h"
#include "service/AccountReply.h"
#include "LoginBanner.h"
#include "service/LoginFiles.h"
#include "ProxyUnit.h"
#include "service/ServiceHost.h"
#include "service/ShareUnit.h"
#include "SoapStatusUnit.h"
#include "service/CodeTable.h"
#include "service/ReplyText.h"
#include "service/UserInfo.h"
#include "service/myFun.h"

#include "desktop/WebFormUnit.h"
#include "platform/AppPath.h"
#include "platform/Error.h"
#include "desktop/MessageBox.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <memory>

QPointer<TLoginForm> LoginForm;

namespace {

// The updater lies beside the client.
#ifdef Q_OS_WIN
const QString UpdaterName = QStringLiteral("update.exe");
#else
const QString UpdaterName = QStringLiteral("update");
#endif

// Password edits draw each character as a small square.
const QString PasswordStyle = QStringLiteral("QLineEdit { lineedit-password-character: 9642; }");

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Enter in an edit must not press a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Customizing the frame with only the title and minimize hints asks for a title bar without a
// close button.
TLoginForm::TLoginForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setWindowTitle(QStringLiteral("    用户登录"));
    setFixedSize(353, 246);
    BuildLayout();

    // The update check runs once, 100 ms after the show. Its handler stops the timer first, which
    // lets the dialog paint before the blocking call.
    updateTimer.setInterval(100);
    connect(&updateTimer, &QTimer::timeout, this, &TLoginForm::updateTimerTimer);
    connect(LoginButton, &QPushButton::clicked, this, &TLoginForm::LoginButtonClick);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TLoginForm::bsSkinButton2Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &TLoginForm::bsSkinButton1Click);
}

void TLoginForm::BuildLayout()
{
    auto *bannerPanel = new QFrame(this);
    bannerPanel->setGeometry(0, 0, 353, 86);
    Image1 = new QLabel(bannerPanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 354, 90);
    Image1->setPixmap(DrawLoginBanner());

    makeLabel(this, QStringLiteral("用户名:"), QRect(36, 102, 56, 22))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeLabel(this, QStringLiteral("密码:"), QRect(36, 132, 56, 22))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    UserName = new QLineEdit(this);
    UserName->setObjectName(QStringLiteral("UserName"));
    UserName->setGeometry(98, 102, 150, 22);
    Passwd = new QLineEdit(this);
    Passwd->setObjectName(QStringLiteral("Passwd"));
    Passwd->setGeometry(98, 132, 150, 22);
    Passwd->setEchoMode(QLineEdit::Password);
    Passwd->setStyleSheet(PasswordStyle);

    Label1 = makeLabel(this, QStringLiteral("免费注册"), QRect(258, 102, 70, 22));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = makeLabel(this, QStringLiteral("忘记密码"), QRect(258, 132, 70, 22));
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel *link : {Label1, Label2}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline;"));
    }

    saveuser = new QCheckBox(QStringLiteral("保存用户名"), this);
    saveuser->setObjectName(QStringLiteral("saveuser"));
    saveuser->setGeometry(98, 162, 100, 22);
    savepass = new QCheckBox(QStringLiteral("保存密码"), this);
    savepass->setObjectName(QStringLiteral("savepass"));
    savepass->setGeometry(204, 162, 100, 22);

    LoginButton = makeButton(this, QStringLiteral("LoginButton"), QStringLiteral("登录"), QRect(36, 194, 84, 28));
    // The button stays disabled until the update check ends, whatever its outcome.
    LoginButton->setEnabled(false);
    bsSkinButton2 = makeButton(this, QStringLiteral("bsSkinButton2"), QStringLiteral("取消"), QRect(134, 194, 84, 28));
    bsSkinButton1 = makeButton(this, QStringLiteral("bsSkinButton1"), QStringLiteral("网络设置"), QRect(232, 194, 90, 28));

    CheckUpdateLab = new QLabel(this);
    CheckUpdateLab->setObjectName(QStringLiteral("CheckUpdateLab"));
    CheckUpdateLab->setGeometry(60, 226, 233, 18);
    CheckUpdateLab->setAlignment(Qt::AlignCenter);

    // The edits' key presses and the labels' clicks go through eventFilter, since QLabel has no
    // clicked signal.
    for (QObject *watched : {static_cast<QObject *>(UserName), static_cast<QObject *>(Passwd),
                             static_cast<QObject *>(Label1), static_cast<QObject *>(Label2)})
        watched->installEventFilter(this);
}

void TLoginForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows from the window system, such as restoring a minimised dialog, are skipped. The dialog
    // is centred and its fields reloaded only on the application's own show.
    if (event->spontaneous())
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TLoginForm::keyPressEvent(QKeyEvent *event)
{
    // The dialog has no cancel key: leaving it ends the client, so only 取消 does that.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TLoginForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the key, so the edit never sees it.
        if (watched == UserName)
            return UserNameKeyDown(key);
        if (watched == Passwd)
            return PasswdKeyDown(key);
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            Label1Click();
            return true;
        }
        if (watched == Label2) {
            Label2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLoginForm::FormShow()
{
    try {
        const RememberedLogin remembered = ReadRememberedLogin();
        UserName->setText(remembered.userName);
        saveuser->setChecked(remembered.saveUser);
        Passwd->setText(remembered.password);
        savepass->setChecked(remembered.savePass);
    } catch (const Error &) {
        // An unreadable configuration leaves the fields empty.
    }
    // The timer starts even when reading failed, so the update check, and with it the enabling of
    // the login button, follows every non-spontaneous show.
    updateTimer.start();
}

bool TLoginForm::UserNameKeyDown(int key)
{
    // Return, Enter and Down move to the password edit and are swallowed; other keys reach the
    // edit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        Passwd->setFocus();
        return true;
    }
    return false;
}

bool TLoginForm::PasswdKeyDown(int key)
{
    if (key == Qt::Key_Up) {
        UserName->setFocus();
        return true;
    }
    // Enter does not log in.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void TLoginForm::updateTimerTimer()
{
    // Counts this handler as running for its whole body, including the blocking calls, so a cancel
    // pressed meanwhile waits for it.
    const RunningHandler running(this);
    try {
        updateTimer.stop();
        CheckUpdateLab->setText(QStringLiteral("正在检查更新..."));
        CheckUpdateLab->show();
        const QString installed = InstalledVersion();
        // Lets the label's new text paint before CallSoap blocks.
        QCoreApplication::processEvents();
        const QString answer = CallSoap(QStringLiteral("getver4pro"), {QString(), QString()});
        CheckUpdateLab->setText(QStringLiteral("找到新更新文件..."));
        // UpdateAnnounced decides from the answer and the installed version whether the updater
        // starts.
        if (UpdateAnnounced(answer, installed)) {
            Shell::start(AppPath + UpdaterName);
            if (QWidget *mainForm = mainFormWidget())
                mainForm->close();
            // The client ends: the dialog closes without a login.
            reject();
        }
    } catch (const std::exception &) {
        CheckUpdateLab->setText(QStringLiteral("网络错误，无法连接..."));
    }
    // Reached on every path, so the login button becomes usable whether or not the check
    // succeeded.
    LoginButton->setEnabled(true);
    CheckUpdateLab->hide();
}

void TLoginForm::LoginButtonClick()
{
    const RunningHandler running(this);
    // The log restarts on each click. SoapStatusOwner points at this dialog before any service
    // call is made.
    Log.Start(TFun::GetAppFile(QStringLiteral("log.log")));
    SoapStatusOwner = this;
    if (UserName->text().isEmpty()) {
        MessageBox::information(this, QStringLiteral("请输入用户名"));
        UserName->setFocus();
        return;
    }
    if (Passwd->text().isEmpty()) {
        MessageBox::information(this, QStringLiteral("请输入密码"));
        Passwd->setFocus();
        return;
    }
    try {
        Login();
    } catch (const std::exception &) {
        HideBusy();
        MessageBox::warning(this, QStringLiteral("网络连接错误,请重试"));
        LoginButton->setEnabled(true);
    }
}

void TLoginForm::Login()
{
    LoginButton->setEnabled(false);
    Log.Add(QStringLiteral(":开始登录,发送用户和密码..."));
    ShowBusy();
    const QString reply = CallSoap(QStringLiteral("login"), {UserName->text(), Passwd->text()});
    HideBusy();
    LoginButton->setEnabled(true);
    // An empty reply ends the attempt without a message, with the button already enabled.
    if (reply.isEmpty())
        return;

    // The split takes at most AccountReplyLines + 1 lines, the first of which is the status.
    const QStringList lines = SplitLines(reply, AccountReplyLines + 1);
    Log.Add(QStringLiteral(":收到用户数据...."));
    if (lines.isEmpty())
        throw Error(QStringLiteral("The login reply has no status line"));
    // A refusal shows the service's message and leaves the dialog open for another try.
    if (IsStatus(lines.first(), QStringLiteral("FAIL"))) {
        if (lines.size() < 2)
            throw Error(QStringLiteral("The login refusal has no message"));
        MessageBox::warning(this, lines.at(1));
        return;
    }

    // From here the login has succeeded, and the button stays disabled while the code tables are
    // fetched.
    LoginButton->setEnabled(false);
    UserInfo.UserName = UserName->text();
    UserInfo.Password = Passwd->text();
    ReadAccountReply(lines, UserInfo);

    WriteRememberedLogin({UserName->text(), Passwd->text(), saveuser->isChecked(), savepass->isChecked()});

    RefreshCodeTable(QStringLiteral("codetable.dat"), QStringLiteral("stock"));
    RefreshCodeTable(QStringLiteral("codetablehk.dat"), QStringLiteral("hkstock"));
    // An exception from either refresh reaches LoginButtonClick's handler instead, and the dialog
    // stays open.
    accept();
}

void TLoginForm::RefreshCodeTable(const QString &fileName, const QString &kind)
{
    const QString path = TFun::GetAppFile(fileName);
    // A table is fetched only when CodeTableNeedsFetch says so for the current time; otherwise the
    // file on disk stays.
    if (!CodeTableNeedsFetch(path, Clock::now()))
        return;
    Log.Add(QStringLiteral(":获取代码表 ") + fileName + QStringLiteral(".."));
    ShowBusy();
    const QString reply = CallSoap(QStringLiteral("getstocklist4type"), {UserInfo.UserName, UserInfo.Password, kind});
    HideBusy();
    if (reply.isEmpty())
        return;
    // A table that would not load, or that cannot be written, leaves the old one in place.
    StoreCodeTableReply(path, reply);
}

void TLoginForm::ShowBusy()
{
    ShowSoapStatus(this);
    BusyShown = true;
}

void TLoginForm::HideBusy()
{
    // The flag makes a second hide do nothing. Example: Login has already hidden the window and
    // then throws, and the handler's HideBusy returns here.
    if (!BusyShown)
        return;
    BusyShown = false;
    HideSoapStatus();
}

void TLoginForm::bsSkinButton2Click()
{
    CancelWhenIdle();
}

void TLoginForm::CancelWhenIdle()
{
    // While a handler waits for the service the dialog stays: the handler decides first, and
    // a login that succeeds keeps its OK.
    if (HandlersRunning > 0) {
        CancelPending = true;
        return;
    }
    // A cancel deferred during a successful login does nothing, so the dialog keeps Accepted.
    // Example: 取消 is pressed during Login, then Login accepts, and the last RunningHandler calls
    // this method, which returns here.
    if (CancelPending && result() == QDialog::Accepted)
        return;
    CancelPending = false;
    reject();
}

TLoginForm::RunningHandler::RunningHandler(TLoginForm *form)
    : m_form(form)
{
    // The destructor runs on every exit from the handler, including returns and exceptions, so the
    // count always drops back.
    ++m_form->HandlersRunning;
}

TLoginForm::RunningHandler::~RunningHandler()
{
    // The last handler to finish carries out a cancel that was deferred.
    if (--m_form->HandlersRunning == 0 && m_form->CancelPending)
        m_form->CancelWhenIdle();
}

void TLoginForm::bsSkinButton1Click()
{
    // Freed after use; shown over the login dialog, as the main window is not on screen yet.
    auto dialog = std::make_unique<TProxyForm>(this);
    // The unique_ptr frees the proxy dialog when this method returns, after exec ends.
    ProxyForm = dialog.get();
    dialog->exec();
}

void TLoginForm::OpenServicePage(int width, int height, const QString &caption, const QString &path)
{
    auto page = std::make_unique<TWebForm>();
    // The page is modal and freed when this method returns.
    WebForm = page.get();
    page->resize(width, height);
    page->setWindowTitle(caption);
    page->Navigate(serviceUrl(path));
    page->SetScrollBarsHidden(true);
    page->exec();
}

void TLoginForm::Label1Click()
{
    // Each link opens a modal service page with its own size and caption, and the login dialog
    // waits until that page is closed.
    OpenServicePage(790, 590, QStringLiteral("用户注册"), QStringLiteral("/member/reg_mobi.php"));
}

void TLoginForm::Label2Click()
{
    OpenServicePage(780, 290, QStringLiteral("取回密码"), QStringLiteral("/member/reg_mobi_getpwd.php"));
}
