#include "MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace MessageBox {
namespace {

void setButtonText(QMessageBox &box, QMessageBox::StandardButton which, const QString &text)
{
    if (QAbstractButton *button = box.button(which))
        button->setText(text);
}

// The box takes the application's style sheet like every other widget, so it carries the
// client's skin without further work.
int run(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Messages often carry the service's own text: show it as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    setButtonText(box, QMessageBox::Ok, QStringLiteral("确定"));
    setButtonText(box, QMessageBox::Yes, QStringLiteral("是"));
    setButtonText(box, QMessageBox::No, QStringLiteral("否"));
    return box.exec();
}

} // namespace

void warning(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void information(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool question(QWidget *parent, const QString &text)
{
    return run(parent, QMessageBox::Question, QStringLiteral("确认"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

} // namespace MessageBox
