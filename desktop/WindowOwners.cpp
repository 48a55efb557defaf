#include "WindowOwners.h"

#include "service/GetCodeThread.h"

QPointer<QWidget> SoapStatusOwner;

namespace {

QPointer<QWidget> &mainForm()
{
    static QPointer<QWidget> form;
    return form;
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
