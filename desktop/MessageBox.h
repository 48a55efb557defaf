#pragma once

#include <QString>

class QWidget;

// The one skinned message box of the client (MainForm.Msg): modal QMessageBox boxes with the
// client's skin and Chinese button texts. Warnings and information carry one OK button
// ("确定"); questions carry Yes and No ("是", "否") and answer true for Yes.
namespace MessageBox {

void warning(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
bool question(QWidget *parent, const QString &text);

} // namespace MessageBox
