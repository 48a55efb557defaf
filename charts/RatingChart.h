#pragma once

// The small buy/hold/sell chart under the quote box: a title and three bars, one a colour,
// each with its value shown above it. The main window fills it; a click lists the reports.

#include <qcustomplot.h>

#include <array>

class TRatingChart : public QCustomPlot
{
    Q_OBJECT
public:
    // The longest text a rating count can be ("12", or "暂无" for none): a longer one is no
    // count, and is shown nowhere, neither as a bar's label nor in the title.
    static constexpr qsizetype MaxCountLength = 16;

    explicit TRatingChart(QWidget *parent = nullptr);

    void SetTitle(const QString &text);
    QString Title() const;
    // Empties the bars (the series rpwall).
    void Clear();
    // Bar 0 buy (red), 1 hold (blue), 2 sell (green).
    void SetBar(int index, double height, const QString &label);

    std::array<QCPBars *, 3> rpwall{};

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCPTextElement *m_title = nullptr;
    std::array<QCPItemText *, 3> m_marks{};
};
