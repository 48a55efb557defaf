#pragma once

#include <QList>
#include <QStringList>

// Answers the client's message boxes (desktop/MessageBox) before they open, for as long as it
// lives: each box takes the next answer in line (QMessageBox::Ok, Yes, No...), or its default
// button when none is left, without being shown; what it would have shown is recorded. One
// lives at a time: a new one starts a new record.
class MessageBoxAnswers
{
public:
    explicit MessageBoxAnswers(const QList<int> &answers = {});
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers &) = delete;
    MessageBoxAnswers &operator=(const MessageBoxAnswers &) = delete;

    void addAnswer(int standardButton);
    QStringList texts() const;
    // The title and the button texts of each box, in the order of texts().
    QStringList titles() const;
    QList<QStringList> buttonTexts() const;
};
