/*
 * Holds the main window and the title in function-local statics. Setting the main window also
 * makes it the receiver of code-search matches.
 */
#include "WindowOwners.h"

#include "service/GetCodeThread.h"

QPointer<QWidget> SoapStatusOwner;

namespace {

QPointer<QWidget> &mainForm()
{
    // Becomes null once the main window is destroyed.
    static QPointer<QWidget> form;
    return form;
}

QString &title()
{
    static QString text;
    return text;
}

} // namespace

void setMainFormWidget(QWidget *form)
{
    mainForm() = form;
    setStockMatchesReceiver(form);
}

QWidget *mainFormWidget()
{
    return mainForm();
}

void setApplicationTitle(const QString &text)
{
    title() = text;
}

QString applicationTitle()
{
    return title();
}
