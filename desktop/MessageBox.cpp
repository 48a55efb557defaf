#include "MessageBox.h"

#include "BoxText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace MessageBox {
namespace {

struct AdvanceAnswers
{
    QList<QMessageBox::StandardButton> next;
    bool answerAll = false;
    QList<Shown> shown;
};

AdvanceAnswers &advanceAnswers()
{
    static AdvanceAnswers answers;
    return answers;
}

void setButtonText(QMessageBox &box, QMessageBox::StandardButton which, const QString &text)
{
    if (QAbstractButton *button = box.button(which))
        button->setText(text);
}

// Records the box in place of showing it and picks its answer; NoButton when it must open.
QMessageBox::StandardButton answerInAdvance(const QMessageBox &box)
{
    AdvanceAnswers &answers = advanceAnswers();
    if (answers.next.isEmpty() && !answers.answerAll)
        return QMessageBox::NoButton;
    QStringList buttons;
    for (QAbstractButton *button : box.buttons())
        buttons.append(button->text());
    answers.shown.append({box.windowTitle(), box.text(), buttons});
    const QMessageBox::StandardButton answer = answers.next.isEmpty() ? QMessageBox::NoButton : answers.next.takeFirst();
    if (answer != QMessageBox::NoButton && box.button(answer))
        return answer;
    if (box.defaultButton())
        return box.standardButton(box.defaultButton());
    return box.standardButton(box.buttons().value(0));
}

} // namespace

// The box takes the application's style sheet like every other widget, so it carries the
// client's skin without further work.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // Messages often carry the service's own text: however long, or however many lines, it is
    // bounded to fit the screen.
    QMessageBox box(icon, title, BoxText::fitted(text, QApplication::font("QLabel")), buttons, parent);
    // Shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    setButtonText(box, QMessageBox::Ok, QStringLiteral("确定"));
    setButtonText(box, QMessageBox::Cancel, QStringLiteral("取消"));
    setButtonText(box, QMessageBox::Yes, QStringLiteral("是"));
    setButtonText(box, QMessageBox::No, QStringLiteral("否"));
    const QMessageBox::StandardButton answered = answerInAdvance(box);
    if (answered != QMessageBox::NoButton)
        return answered;
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void warning(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void information(QWidget *parent, const QString &text)
{
    ask(parent, QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool question(QWidget *parent, const QString &text)
{
    return ask(parent, QMessageBox::Question, QStringLiteral("确认"), text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes)
        == QMessageBox::Yes;
}

void setNextAnswer(QMessageBox::StandardButton answer)
{
    advanceAnswers().next.append(answer);
}

void setAnswerAllUnshown(bool on)
{
    advanceAnswers().answerAll = on;
}

QList<Shown> recorded()
{
    return advanceAnswers().shown;
}

void resetAnswers()
{
    advanceAnswers() = AdvanceAnswers();
}

} // namespace MessageBox
