#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "ReportConditions.h"

#include <functional>

struct ReportRecord;

class QCheckBox;
class QComboBox;
class QFrame;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The report browser of the report page: the search row, the class list with its rating
// sections, the report list with its filter list and pager. It fills three areas of the page
// and keeps the browser state in ReportState (CurReportKind, CurPage, PageCount, CurWhere,
// FilterWhere).
class ReportBrowser : public QObject
{
    Q_OBJECT
public:
    ReportBrowser(QWidget *searchBar, QWidget *classArea, QWidget *listArea, QObject *parent = nullptr);

    // One page of reports; true when the service answered "OK".
    bool LoadReportList(int kind, const QString &page, const QString &where);
    // The client's part of a load, once the reply is in hand: the rows of the reply into the
    // list (in the layout the load has set up), its copy and the filter list, and the pager.
    bool ShowReportReply(int kind, const QString &reply);

    // The categories.
    void NewReportProcc();
    void OrganReportProcc();
    void econReportProcc();
    void otherReportProcc();
    void fundReportProcc();
    void StockRankReportProcc();
    void investCommendReportProcc();
    void investGroupReportProcc();
    void industryReportProcc();
    void organAnalyseReportProcc();

    void ClassListClick();
    void filterListClick();
    void showfilterButtonClick();
    void SearchButtonClick();

    // The pager's buttons.
    void bsSkinButton4Click();   // "上一页"
    void bsSkinButton5Click();   // "下一页"
    void bsSkinButton6Click();   // "跳转": the page in the page box

    // Search row.
    QLineEdit *SearchKey = nullptr;
    QCheckBox *RetAll = nullptr;
    QPushButton *SearchButton = nullptr;
    QToolButton *showfilterButton = nullptr;

    // Class list and its rating sections.
    QWidget *pjSelect = nullptr;
    QList<QToolButton *> sectionButtons;
    QTreeWidget *ClassList = nullptr;

    // Report list, its copy, the filter list and the pager.
    QTreeWidget *ContentList = nullptr;
    QTreeWidget *OldList = nullptr;
    QFrame *filterPanel = nullptr;
    QTreeWidget *filterList = nullptr;
    QLabel *CurrPageCaption = nullptr;
    QComboBox *PageList = nullptr;
    QPushButton *jumpButton = nullptr;
    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QMenu *conpopmenu = nullptr;

signals:
    // The page asks to be brought to the front, and the stock-code suggestions to be hidden.
    void showPageRequested();
    void hideSuggestionsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupSearchBar(QWidget *area);
    void setupClassArea(QWidget *area);
    void setupListArea(QWidget *area);

    void openCategory(ReportConditions::Category category);
    void fillClassList(const QStringList &entries);
    void showRatingSection(int section);
    void fillNewestDates();
    void setPageListFromReply(const QString &page, const QString &pageCount);
    // Widens the columns of codes and dates of the kind's layout so that they show whole.
    void fitFigureColumns(int kind);
    QTreeWidgetItem *makeReportRow(int kind, const ReportRecord &record) const;
    void fillOldList();
    void fillFilterList();
    void copyOldRows(const std::function<bool(const QTreeWidgetItem *)> &wanted);

    bool m_fillingFilterList = false;
};
