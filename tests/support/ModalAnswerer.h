#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QDialogButtonBox;

// Answers the modal message boxes that the code under test shows: each box that appears is
// recorded (its text) and closed with the next answer in line (QMessageBox::Ok, Yes, No...),
// or with its default button when no answer is left.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit ModalAnswerer(QList<int> answers = {}, QObject *parent = nullptr);

    QStringList texts() const { return m_texts; }
    // The title and the button texts of each box, in the order of texts().
    QStringList titles() const { return m_titles; }
    QList<QStringList> buttonTexts() const { return m_buttonTexts; }
    void addAnswer(int standardButton) { m_answers.append(standardButton); }

private:
    void poll();

    QTimer m_timer;
    QList<int> m_answers;
    QStringList m_texts;
    QStringList m_titles;
    QList<QStringList> m_buttonTexts;
};
