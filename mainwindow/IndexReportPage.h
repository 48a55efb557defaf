#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class QDateEdit;
class QPushButton;
class QTreeWidget;
class QWebEngineView;
class QWidget;

// The index forecast page (大盘预测): the service's chart page of a trading day above the
// reports of that day that carry an opinion on the market index, narrowed to one opinion by
// three buttons (IndexOpinion). The list is a report list like the report browser's: its
// rows are previewed and opened by the same handlers.
class TIndexReportPage : public QObject
{
    Q_OBJECT
public:
    // Lays the page out into the page widget (which has a vertical layout).
    explicit TIndexReportPage(QWidget *page, QObject *parent = nullptr);

    void DpDateChange();
    // The forecasts shown: those of one outlook.
    void bsSkinButton1Click();   // "看多"
    void bsSkinButton2Click();   // "看平"
    void bsSkinButton3Click();   // "看空"
    // The page's OnShow: loads the list while it is empty.
    void IndexReportPageShow();

    QWebEngineView *DpBrowser = nullptr;
    QDateEdit *DpDate = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QTreeWidget *DpList = nullptr;

    // The address of the chart page of a day: the date in the short date format.
    static QString chartPageAddress(const QDate &date);

private:
    void setOpinion(const QString &opinion);
    void loadReports();
};

// The condition of the forecast's report request for an opinion filter ("", "d", "p", "k" in
// any letter case) and a day.
QString indexReportWhere(const QString &opinion, const QDate &day);

// The caption of a report's opinion ("-1", "1", "2", "3"); empty for any other value.
QString opinionCaption(const QString &guessindex);
