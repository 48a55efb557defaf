#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QDateEdit;
class QWebEngineView;

// The docked browser window: one service page at a time, filling a host panel of the main
// window. At most one exists; every page command frees it and docks a new one.
class TWebForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TWebForm2(QWidget *parent = nullptr);

    QWebEngineView *WebBrowser = nullptr;

    // The Esc key closes the window; docked, that hides it and leaves its panel empty.
    void FormKeyPress(int key);

    // Frees the window that exists, docks a new one into the host panel over its whole area
    // and loads the address there; the new window becomes WebForm2.
    static TWebForm2 *openDocked(QWidget *hostPanel, const QString &address);

    // A history date edit changed. Once logged in, a date after today is refused with
    // "日期输入错误" and the edit goes back to today; then the window that exists loads the
    // dated path followed by the edit's date in the short date format.
    static void showHistoryDate(QDateEdit *edit, const QString &datedPath, bool loggedIn,
                                QWidget *messageParent);
};

// The one docked service page window; null until the first page command.
extern QPointer<TWebForm2> WebForm2;
