#include "AnimateGauge.h"

#include <QAbstractAnimation>

TAnimateGauge::TAnimateGauge(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    setAnimating(false);
}

void TAnimateGauge::setAnimating(bool on)
{
    if (on) {
        setRange(0, 0);
        return;
    }
    setRange(0, 100);
    setValue(0);
    dropStyleAnimations();
}

void TAnimateGauge::dropStyleAnimations()
{
    // The style runs an endless bar by an animation that it attaches to the bar when it first
    // draws it so, and it stops that animation only when the bar hides, never when the bar
    // becomes still. Left running, it asks for a repaint about 25 times a second for ever, and
    // with a web view in the window each repaint composes the whole window. Deleting it also
    // takes it off the style's books, so the next endless run starts a fresh one.
    const auto animations = findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(animations);
}
