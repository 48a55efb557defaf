#include "SoapStatusUnit.h"
#include "desktop/WindowOwners.h"

#include "service/ShareUnit.h"
#include "SoapStatusForm.h"

#include <QList>

namespace {

// Busy windows shown by pairs that are still open, oldest first. A pair that opens inside
// another (a request started while an outer one waits) closes its own window, and the outer
// window stays remembered for the outer pair.
QList<QPointer<TSoapStatusForm>> g_outerForms;

} // namespace

void ShowSoapStatus(QWidget *form)
{
    if (SoapStatusForm)
        g_outerForms.append(SoapStatusForm);
    auto *status = new TSoapStatusForm(SoapStatusOwner ? form : nullptr);
    SoapStatusForm = status;
    status->show();
}

void HideSoapStatus()
{
    if (!SoapStatusForm)
        return;
    TSoapStatusForm *status = SoapStatusForm;
    status->close();
    delete status;
    SoapStatusForm = nullptr;
    while (!g_outerForms.isEmpty() && !SoapStatusForm)
        SoapStatusForm = g_outerForms.takeLast();
    // The main window stays disabled while an outer busy window is still shown.
    if (SoapStatusForm) {
        if (QWidget *main = mainFormWidget())
            main->setEnabled(false);
    }
}
