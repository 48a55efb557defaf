#pragma once

#include <QProgressBar>

class QVariantAnimation;

// The animated gauge of the skin: a bar that fills again and again while a wait runs, an empty,
// still bar otherwise.
class TAnimateGauge : public QProgressBar
{
public:
    explicit TAnimateGauge(QWidget *parent = nullptr);

    void setAnimating(bool on);
    bool isAnimating() const;

private:
    // The gauge runs its own sweep over a plain range, never the style's endless bar: a style
    // keeps animating an endless bar until the bar hides, which the status bar's never does.
    QVariantAnimation *m_sweep = nullptr;
};
