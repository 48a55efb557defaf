#include "LoginUnit.h"

#include "LoginForm.h"

#include <QCoreApplication>

bool ShowLoginForm()
{
    delete LoginForm;
    // Kept for the rest of the run; released with the application.
    LoginForm = new TLoginForm;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, LoginForm, &QObject::deleteLater);
    if (LoginForm->exec() == QDialog::Accepted)
        return true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
}
