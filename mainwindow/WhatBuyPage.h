#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QCPBars;
class QCPItemText;
class QCPTextElement;
class QCustomPlot;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The technical ranking page (买什么): strong ("Buy") or weak ("Sel") stocks ranked over 1, 3,
// 5, 10, 20 and 30 days (RankMode), one list a period, and below them the institutions'
// recent strong-buy or sell reports. A click on a ranked stock asks for its diagnosis or
// shows its buy/hold/sell counts as bars with its rated reports.
class TWhatBuyPage : public QObject
{
    Q_OBJECT
public:
    static constexpr int Periods = 6;

    explicit TWhatBuyPage(QWidget *page, QObject *parent = nullptr);

    // Sets the mode and its texts, checks the service, then shows the page with the 1-day
    // ranking and the matching recommendations.
    void WhatBuyProcc(const QString &mode);
    // The ranking of the active tab; only into an empty list unless forced (刷新排行). False
    // when a line of the reply was too short to be a ranking.
    bool buyday1Click(bool forced);
    void calResultChange();
    // The recommendations: strong buys (commendbuy) or sells (commendsel).
    void commendbuyClick(bool buy);
    // Empties the six ranking lists (the ranking commands do so before WhatBuyProcc).
    void clearRankings();

    QLabel *buyorsellab = nullptr;
    QPushButton *buyday1 = nullptr;
    QTabWidget *calResult = nullptr;
    std::array<QTreeWidget *, Periods> SBList{};
    QPushButton *commendbuy = nullptr;
    QPushButton *commendsel = nullptr;
    QTreeWidget *CommendStockInfo = nullptr;
    QCustomPlot *rpchart = nullptr;
    // rpwall: one bar series a colour (buy red, hold blue, sell green).
    std::array<QCPBars *, 3> rpwall{};

    QString chartTitle() const;
    // Heights of the three bars; empty when the chart is empty.
    QList<double> barHeights() const;

signals:
    void showPageRequested();
    // DiagStockCode holds the stock to diagnose.
    void diagnosisRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setModeTexts();
    void SBList2MouseDown(QTreeWidget *list, const QPoint &position);
    void showRatingChart(const QString &counts);
    void clearRatingChart();
    // Shows at most rowsAsked rows, the number the request asked for.
    void fillCommendList(const QString &reply, int rowsAsked);
    void addRankingColumns(QTreeWidget *list);

    // The ranking lists' viewports, which this object watches. Compared by address only: events
    // reach the filter while a list is being destroyed, when no member of it may be called.
    std::array<const QObject *, Periods> m_viewports{};
    QCPTextElement *m_title = nullptr;
    std::array<QCPItemText *, 3> m_marks{};
};

// The cells of a ranking row (caption, the eleven sub-items and the full code), from a reply
// line at a position (from 0); nothing for a line of fewer than ten fields.
std::optional<QStringList> rankingRow(const QString &line, int position);

// The three rating counts of a ranking row's cell "买:a 观:b 卖:c"; nothing unless it holds
// exactly three items, each short enough to be a count (as a rating reply's).
std::optional<QStringList> ratingCounts(const QString &cell);

// How a cell of a ranking list is drawn: the font colour by the row's profit (red for a
// gain in mode "Buy", blue in mode "Sel"), the light grey of even rows (from 0), and the
// diagnosis cell in bold blue.
struct RankingCellStyle
{
    std::optional<QColor> foreground;
    std::optional<QColor> background;
    bool bold = false;
};
RankingCellStyle rankingCellStyle(const QString &profit, const QString &mode, int rowIndex, const QString &cellText);
