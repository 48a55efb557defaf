/*
 * Wraps event delivery in a catch-all, so an exception that escapes a handler is swallowed, the
 * main window is told, and the event counts as unhandled.
 */
#include "TessivalApplication.h"

#include "MainUnit.h"

#include <exception>

TessivalApplication::TessivalApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TessivalApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
    } catch (...) {
    }
    // Before the main window exists, the exception is dropped without a call.
    if (MainForm)
        MainForm->ApplicationEvents1Exception();
    return false;
}
