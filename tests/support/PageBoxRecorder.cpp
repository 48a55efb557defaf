/*
 * Every 10 ms, takes the active modal QDialog if it is visible. It records its title, frame
 * geometry, the screen's available area and its text, then rejects it, so each box is recorded
 * once.
 */
#include "PageBoxRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

PageBoxRecorder::PageBoxRecorder(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &PageBoxRecorder::poll);
    m_timer.start(10);
}

void PageBoxRecorder::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    Box box;
    box.title = dialog->windowTitle();
    box.geometry = dialog->frameGeometry();
    if (const QScreen *screen = dialog->screen())
        box.available = screen->availableGeometry();
    if (const auto *message = qobject_cast<QMessageBox *>(dialog)) {
        box.text = message->text();
        box.format = message->textFormat();
    } else {
        // For dialogs other than message boxes, the longest label text is kept; on equal lengths
        // the first one found stays.
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text().size() > box.text.size()) {
                box.text = label->text();
                box.format = label->textFormat();
            }
        }
    }
    m_boxes.append(box);
    dialog->reject();
}
