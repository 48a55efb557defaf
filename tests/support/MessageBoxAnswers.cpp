/*
 * Wraps the static answer queue and record kept by MessageBox. Construction clears both, makes
 * every box answer without being shown, and queues the given answers; destruction clears them
 * again. Each reader walks MessageBox::recorded() afresh, so texts, titles and buttons share one
 * order.
 */
#include "MessageBoxAnswers.h"

#include "desktop/MessageBox.h"

MessageBoxAnswers::MessageBoxAnswers(const QList<int> &answers)
{
    MessageBox::resetAnswers();
    MessageBox::setAnswerAllUnshown(true);
    for (const int answer : answers)
        addAnswer(answer);
}

MessageBoxAnswers::~MessageBoxAnswers()
{
    MessageBox::resetAnswers();
}

void MessageBoxAnswers::addAnswer(int standardButton)
{
    MessageBox::setNextAnswer(static_cast<QMessageBox::StandardButton>(standardButton));
}

QStringList MessageBoxAnswers::texts() const
{
    QStringList texts;
    for (const MessageBox::Shown &shown : MessageBox::recorded())
        texts.append(shown.text);
    return texts;
}

QStringList MessageBoxAnswers::titles() const
{
    QStringList titles;
    for (const MessageBox::Shown &shown : MessageBox::recorded())
        titles.append(shown.title);
    return titles;
}

QList<QStringList> MessageBoxAnswers::buttonTexts() const
{
    QList<QStringList> buttons;
    for (const MessageBox::Shown &shown : MessageBox::recorded())
        buttons.append(shown.buttons);
    return buttons;
}
