// scripted_client --folder PROGRAM_FOLDER
//
// The client run by a script: the client's own start (ClientStart) with its program folder given
// on the command line, logged in with the demo account through the real login dialog, then
// driven by commands read line by line from standard input. It prints "ready" once the main
// window shows and "done COMMAND" when a command has returned. Message boxes are not shown:
// each takes its default button, the exit question "Yes".
//
// Commands: diagnosis, hongkong, ranking, forecast, home, reports (最新报告), notice (the web page
// 今日提示 docked in its page), video (the channel 东方电影) (the commands that show those pages),
// open CODE (opens a stock on the diagnosis page), focus [none|NAME] (makes the main window the
// active one, as a window manager does when the user turns to it after a busy window; then with
// "none" gives the keyboard focus to the main window itself, so that no text box holds it, or
// with a NAME to the visible widget of that object name; then prints "focus NAME active" or
// "focus NAME inactive": the object name of the widget with the keyboard focus (its class name
// when it has none), "none" without one, and whether the main window is active), exit
// (系统设置 → 退出系统, answered "Yes"), mystocks (设定自选股), account (账户信息), password (修改密码)
// (each shows its modal window and returns when it closes), close CLASS (closes the shown
// window of that class) and calendar NAME [FILE] (prints "calendar MONTH|DAYS|MENU", the texts of
// the visible date box of that name, and saves its calendar's picture in FILE).
// Each top-level window prints "title CLASS [TITLE]" when it shows: TITLE is the title as the
// platform shows it (on X, the window's _NET_WM_NAME, which the platform may have added to).
// A command that waits for the service keeps reading further commands meanwhile, as a user's
// clicks reach the window while it waits.

#include "mainwindow/ClientStart.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/TessivalApplication.h"
#include "platform/AppPath.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTableView>
#include <QToolButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The title of a shown window as the platform shows it: on X the window's _NET_WM_NAME; on a
// platform without windows of its own, the title its window carries.
QString shownTitle(QWidget *window)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return window->windowHandle() ? window->windowHandle()->title() : window->windowTitle();
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t name = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window->winId()), name, utf8, 0, 4096), nullptr);
    QString title;
    if (reply) {
        title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return title;
}

// Prints the title of each top-level window that shows.
class TitleReporter : public QObject
{
public:
    TitleReporter() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        QWidget *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        if (!widget->isWindow() || (type != Qt::Window && type != Qt::Dialog))
            return false;
        // Once the show has reached the platform.
        QPointer<QWidget> window(widget);
        QTimer::singleShot(0, this, [window] {
            if (window && window->isVisible())
                say(QStringLiteral("title %1 [%2]")
                        .arg(QString::fromLatin1(window->metaObject()->className()), shownTitle(window)));
        });
        return false;
    }
};

class CommandReader : public QObject
{
public:
    explicit CommandReader(MessageBoxAnswers &answers)
        : m_answers(answers)
        , m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_input, &QSocketNotifier::activated, this, &CommandReader::readInput);
        // Until the main window shows after the login; then the poll stops.
        connect(&m_readyPoll, &QTimer::timeout, this, [this] {
            if (!MainForm || !MainForm->isVisible())
                return;
            m_readyPoll.stop();
            say(QStringLiteral("ready"));
        });
        m_readyPoll.start(50);
    }

private:
    void readInput()
    {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input.setEnabled(false);   // the script has gone
            return;
        }
        m_pending.append(buffer, got);
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString command = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            // Run from the event loop, not inside this handler.
            QTimer::singleShot(0, this, [this, command] { run(command); });
        }
    }

    // The main window's command that shows the page of the verb; empty for another verb.
    static QString pageCommand(const QString &verb)
    {
        static const QHash<QString, QString> commands{
            {QStringLiteral("diagnosis"), QStringLiteral("N32")},
            {QStringLiteral("hongkong"), QStringLiteral("bsSkinSpeedButton7")},
            {QStringLiteral("ranking"), QStringLiteral("N30")},
            {QStringLiteral("forecast"), QStringLiteral("N29")},
            {QStringLiteral("home"), QStringLiteral("bsSkinSpeedButton8")},
            {QStringLiteral("reports"), QStringLiteral("N11")},
            {QStringLiteral("notice"), QStringLiteral("N4")},
            {QStringLiteral("video"), QStringLiteral("N48")},
            {QStringLiteral("mystocks"), QStringLiteral("N37")},
            {QStringLiteral("account"), QStringLiteral("N39")},
            {QStringLiteral("password"), QStringLiteral("N40")},
        };
        return commands.value(verb);
    }

    // The visible widget of the main window with that object name; the main window for "none".
    static QWidget *focusTarget(const QString &name)
    {
        if (name == QLatin1String("none"))
            return MainForm;
        const QList<QWidget *> widgets = MainForm->findChildren<QWidget *>(name);
        for (QWidget *widget : widgets) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    static void focus(const QString &name)
    {
        MainForm->activateWindow();
        QCoreApplication::processEvents();
        // After the activation, which would give the focus back to the window's first box.
        if (!name.isEmpty()) {
            if (QWidget *target = focusTarget(name))
                target->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
        }
        const QWidget *focused = QApplication::focusWidget();
        QString focusedName = QStringLiteral("none");
        if (focused) {
            focusedName = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                          : focused->objectName();
        }
        say(QStringLiteral("focus %1 %2")
                .arg(focusedName, MainForm->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("inactive")));
    }

    // What the visible date box of that name shows, "MONTH|DAYS|MENU": its calendar's month over
    // the days, the names above the day columns (space-separated), and the first entry of its
    // text's context menu; with a FILE, the calendar's picture is saved there as PNG.
    static QString calendarTexts(const QString &name, const QString &file)
    {
        const auto *edit = qobject_cast<QDateEdit *>(focusTarget(name));
        QCalendarWidget *calendar = edit ? edit->calendarWidget() : nullptr;
        if (!calendar)
            return QStringLiteral("none");
        calendar->ensurePolished();
        calendar->adjustSize();
        const auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        const auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QStringList names;
        for (int column = 0; days && column < days->model()->columnCount(); ++column)
            names << days->model()->index(0, column).data().toString();
        QString menuEntry;
        if (auto *text = edit->findChild<QLineEdit *>()) {
            const std::unique_ptr<QMenu> menu(text->createStandardContextMenu());
            menuEntry = menu->actions().value(0) ? menu->actions().first()->text() : QString();
        }
        if (!file.isEmpty())
            calendar->grab().save(file);
        return QStringList{month ? month->text() : QString(), names.join(u' ').trimmed(), menuEntry}.join(u'|');
    }

    // How the main window's surface is drawn: "raster", or "opengl" once a child has made the
    // window compose itself through OpenGL.
    static QString surfaceName()
    {
        const QWindow *window = MainForm->windowHandle();
        if (!window)
            return QStringLiteral("none");
        switch (window->surfaceType()) {
        case QSurface::RasterSurface:
            return QStringLiteral("raster");
        case QSurface::OpenGLSurface:
            return QStringLiteral("opengl");
        default:
            return QStringLiteral("other");
        }
    }

    void run(const QString &command)
    {
        const QString verb = command.section(u' ', 0, 0);
        if (const QString page = pageCommand(verb); !page.isEmpty())
            MainForm->command(page)->trigger();
        else if (verb == QLatin1String("open")) {
            DiagStockCode = command.section(u' ', 1, 1);
            MainForm->StockHelpProcc();
        } else if (verb == QLatin1String("focus"))
            focus(command.section(u' ', 1, 1));
        else if (verb == QLatin1String("close")) {
            const QString className = command.section(u' ', 1, 1);
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && QLatin1String(window->metaObject()->className()) == className)
                    window->close();
            }
        } else if (verb == QLatin1String("calendar"))
            say(QStringLiteral("calendar ") + calendarTexts(command.section(u' ', 1, 1), command.section(u' ', 2, 2)));
        else if (verb == QLatin1String("surface"))
            say(QStringLiteral("surface ") + surfaceName());
        else if (verb == QLatin1String("exit")) {
            m_answers.addAnswer(QMessageBox::Yes);
            MainForm->command(QStringLiteral("N41"))->trigger();
        } else {
            say(QStringLiteral("unknown ") + command);
            return;
        }
        say(QStringLiteral("done ") + command);
    }

    MessageBoxAnswers &m_answers;
    QSocketNotifier m_input;
    QTimer m_readyPoll;
    QByteArray m_pending;
};

} // namespace

int main(int argc, char *argv[])
{
    ClientStart::prepare();
    TessivalApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype folder = arguments.indexOf(QStringLiteral("--folder"));
    if (folder < 0 || folder + 1 >= arguments.size()) {
        std::fprintf(stderr, "scripted_client: --folder PROGRAM_FOLDER is missing\n");
        return 2;
    }
    AppPath = arguments.at(folder + 1);
    if (!AppPath.endsWith(u'/'))
        AppPath += u'/';

    TitleReporter titles;
    MessageBoxAnswers answers;
    LoginDriver login(LoginDriver::demoUser(), LoginDriver::demoPassword());
    CommandReader commands(answers);
    return ClientStart::run(app);
}
