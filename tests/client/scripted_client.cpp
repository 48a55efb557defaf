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
// when it has none), "none" without one, and whether the main window is active) and exit
// (系统设置 → 退出系统, answered "Yes").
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
#include <QHash>
#include <QWindow>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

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
    static void say(const QString &line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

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

    MessageBoxAnswers answers;
    LoginDriver login(LoginDriver::demoUser(), LoginDriver::demoPassword());
    CommandReader commands(answers);
    return ClientStart::run(app);
}
