#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

// Records the boxes that a web page's alert, confirm and prompt open, as they stand on screen,
// and closes each (cancelled) once recorded: its caption, its text and how the text is read,
// its size and the screen area it has.
class PageBoxRecorder : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;   // the longest text the box shows
        Qt::TextFormat format = Qt::AutoText;
        QRect geometry;
        QRect available;   // the screen's available area
    };

    explicit PageBoxRecorder(QObject *parent = nullptr);

    QList<Box> boxes() const { return m_boxes; }

private:
    void poll();

    QTimer m_timer;
    QList<Box> m_boxes;
};
