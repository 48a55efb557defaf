/*
 * Drives the progress bar with a looping animation of its own. The animation counts from 0 to
 * SweepSteps over SweepMs, and each new step value is written into the bar. Stopping the sweep
 * resets the bar to empty.
 */
#include "AnimateGauge.h"

#include <QVariantAnimation>

namespace {

constexpr int SweepSteps = 20;     // a repaint for each step, not for each animation frame
constexpr int SweepMs = 1500;

} // namespace

TAnimateGauge::TAnimateGauge(QWidget *parent)
    : QProgressBar(parent)
    , m_sweep(new QVariantAnimation(this))
{
    setTextVisible(false);
    setRange(0, SweepSteps);
    setValue(0);
    m_sweep->setStartValue(0);
    m_sweep->setEndValue(SweepSteps);
    m_sweep->setDuration(SweepMs);
    // A loop count of -1 repeats the sweep until setAnimating(false), so the bar fills from empty
    // to full again and again.
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &step) { setValue(step.toInt()); });
}

void TAnimateGauge::setAnimating(bool on)
{
    if (on) {
        if (!isAnimating())
            m_sweep->start();
        return;
    }
    m_sweep->stop();
    setValue(0);
}

bool TAnimateGauge::isAnimating() const
{
    return m_sweep->state() == QAbstractAnimation::Running;
}
