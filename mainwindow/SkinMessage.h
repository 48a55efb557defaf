#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The main window's message box (MainForm->Msg): the one box through which the client shows
// warnings and information (one OK button) and asks Yes/No questions. The boxes are modal and
// centred on the window that owns the message object.
class TSkinMessage
{
public:
    explicit TSkinMessage(QWidget *owner = nullptr) : m_owner(owner) {}

    void warning(const QString &text) const;
    void information(const QString &text) const;
    // True for Yes.
    bool question(const QString &text) const;

private:
    QPointer<QWidget> m_owner;
};
