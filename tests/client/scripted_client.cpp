// scripted_client --folder PROGRAM_FOLDER
//
// The client run by a script: the client's own start (ClientStart) with its program folder given
// on the command line, logged in with the demo account through the real login dialog, then
// driven by commands read line by line from standard input. It prints "ready" once the main
// window shows and "done COMMAND" when a command has returned. Message boxes are not shown:
// each takes its default button, the exit question "Yes".
//
// Commands: diagnosis, hongkong, ranking, forecast, home (the commands that show those pages),
// open CODE (opens a stock on the diagnosis page), focus (makes the main window the active one,
// as a window manager does when the user turns to it after a busy window, then prints
// "focus NAME active" or "focus NAME inactive": the object name of the widget with the keyboard
// focus, "none" without one, and whether the main window is active) and exit (系统设置 →
// 退出系统, answered "Yes").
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

    void run(const QString &command)
    {
        const QString verb = command.section(u' ', 0, 0);
        if (verb == QLatin1String("diagnosis"))
            MainForm->command(QStringLiteral("N32"))->trigger();
        else if (verb == QLatin1String("hongkong"))
            MainForm->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
        else if (verb == QLatin1String("ranking"))
            MainForm->command(QStringLiteral("N30"))->trigger();
        else if (verb == QLatin1String("forecast"))
            MainForm->command(QStringLiteral("N29"))->trigger();
        else if (verb == QLatin1String("home"))
            MainForm->command(QStringLiteral("bsSkinSpeedButton8"))->trigger();
        else if (verb == QLatin1String("open")) {
            DiagStockCode = command.section(u' ', 1, 1);
            MainForm->StockHelpProcc();
        } else if (verb == QLatin1String("focus")) {
            MainForm->activateWindow();
            QCoreApplication::processEvents();
            const QWidget *focused = QApplication::focusWidget();
            say(QStringLiteral("focus %1 %2")
                    .arg(focused ? focused->objectName() : QStringLiteral("none"),
                         MainForm->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("inactive")));
        } else if (verb == QLatin1String("exit")) {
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
