#pragma once

#include <QProgressBar>

// The animated gauge of the skin: an endless animation while a wait runs, an empty, still bar
// otherwise.
class TAnimateGauge : public QProgressBar
{
public:
    explicit TAnimateGauge(QWidget *parent = nullptr);

    void setAnimating(bool on);
    bool isAnimating() const { return minimum() == 0 && maximum() == 0; }

private:
    void dropStyleAnimations();
};
