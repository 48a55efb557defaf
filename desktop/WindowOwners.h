#pragma once

#include <QPointer>
#include <QWidget>

// The windows that own the client's shared windows: the busy window's owner and the main window.

// Owner of the busy window: the login dialog while it logs in, the main window after login.
extern QPointer<QWidget> SoapStatusOwner;

// The main window, once it exists: the busy window disables it, dialogs centre on it and the
// code search posts its result to it. Set by the main window when it is created.
void setMainFormWidget(QWidget *mainForm);
QWidget *mainFormWidget();

// The application's title: the product caption that the main window sets, carried by boxes that
// have no caption of their own (those a web page opens). It is kept here and never given to
// QGuiApplication::setApplicationDisplayName, which platforms append to every window's title.
void setApplicationTitle(const QString &title);
QString applicationTitle();
