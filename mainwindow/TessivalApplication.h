#pragma once

#include <QApplication>

// The client's application object. An exception that escapes an event handler is dropped
// here without a message (the main window's ApplicationEvents1Exception decides), so the
// program goes on instead of ending.
class TessivalApplication : public QApplication
{
    Q_OBJECT
public:
    TessivalApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
