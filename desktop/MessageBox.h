#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The one skinned message box of the client (MainForm.Msg): modal QMessageBox boxes with the
// client's skin and Chinese button texts. Warnings and information carry one OK button
// ("确定"); questions carry Yes and No ("是", "否") and answer true for Yes. A box's text is
// bounded to fit the screen (BoxText::fitted); an ordinary message shows as written.
namespace MessageBox {

// The longest text a box shows: messages often carry the service's own text, and a box laid
// out around megabytes of it would freeze the window. Longer texts are cut.
constexpr qsizetype MaxTextLength = 1000;

void warning(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
bool question(QWidget *parent, const QString &text);

// A box with a title and buttons of the caller's choice (OK "确定", Cancel "取消", Yes "是",
// No "否"); returns the button chosen.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);

// What a box would have shown, recorded while boxes are answered in advance.
struct Shown
{
    QString title;
    QString text;
    QStringList buttons;   // the button texts, in the box's order
};

// Tests answer the boxes before they open. A box with an answer in line is not shown: it
// takes the answer (or its default button, when the answer is not one of its buttons) and
// records what it would have shown. While answerAllUnshown is on, a box with no answer left
// takes its default button the same way; otherwise it opens as usual.
void setNextAnswer(QMessageBox::StandardButton answer);
void setAnswerAllUnshown(bool on);
QList<Shown> recorded();
// Drops the answers in line and the records, and lets boxes open again.
void resetAnswers();

} // namespace MessageBox
