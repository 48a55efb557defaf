/*
 * Every 20 ms, takes a visible QMessageBox that is the active modal widget, records its text,
 * title and button texts, then closes it with the first queued answer.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(QList<int> answers, QObject *parent)
    : QObject(parent)
    , m_answers(std::move(answers))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(20);
}

void ModalAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts.append(box->text());
    m_titles.append(box->windowTitle());
    QStringList buttons;
    for (const QAbstractButton *button : box->buttons())
        buttons.append(button->text());
    m_buttonTexts.append(buttons);
    QAbstractButton *button = nullptr;
    if (!m_answers.isEmpty())
        button = box->button(static_cast<QMessageBox::StandardButton>(m_answers.takeFirst()));
    if (!button)
        button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->reject();
}
