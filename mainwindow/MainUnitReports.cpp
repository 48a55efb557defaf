// The main window's report page: the report browser in its three areas, the category
// commands, and the my-stock list with the my-stocks window.

#include "MainUnit.h"

#include "MainLayoutHelpers.h"
#include "ReportBrowser.h"
#include "charts/MyStockUnit.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>


// Builds the report browser over the search bar, category area and list area, and wires the
// my-stock list to it. Each category command and the search click are passed on unchanged to
// Reports, so setupReportBrowser must run before any of them. Clicking a my-stock row puts its
// code into the browser's search field and runs a search. The my-stocks window is made on first
// need and kept. The list on the page is refilled from MyStocks after that window runs, and when
// the page is shown while its content list is empty.
void TMainForm::setupReportBrowser()
{
    Reports = new ReportBrowser(DocSearchBar, DocClassArea, DocListArea, this);
    // SearchKey is the browser's own field (a pointer, not a copy), so MyStockListviewClick can
    // fill it before the search runs.
    SearchKey = Reports->SearchKey;
    connect(Reports, &ReportBrowser::showPageRequested, this, [this] { showPage(DocPage); });
    connect(Reports, &ReportBrowser::hideSuggestionsRequested, StockListPnl, &QWidget::hide);
    connect(bsSkinSpeedButton17, &QToolButton::clicked, this, &TMainForm::bsSkinSpeedButton17Click);
    connect(LoadMyStockList, &QPushButton::clicked, this, &TMainForm::LoadMyStockListClick);
    connect(MyStockListview, &QTreeWidget::itemClicked, this, &TMainForm::MyStockListviewClick);
    // The watcher is given DocPage and the DocPageShow callback; nothing here keeps its pointer.
    new MainLayout::ShowWatcher(DocPage, [this] { DocPageShow(); });
}

void TMainForm::NewReportProcc() { Reports->NewReportProcc(); }
void TMainForm::OrganReportProcc() { Reports->OrganReportProcc(); }
void TMainForm::econReportProcc() { Reports->econReportProcc(); }
void TMainForm::otherReportProcc() { Reports->otherReportProcc(); }
void TMainForm::fundReportProcc() { Reports->fundReportProcc(); }
void TMainForm::StockRankReportProcc() { Reports->StockRankReportProcc(); }
void TMainForm::investCommendReportProcc() { Reports->investCommendReportProcc(); }
void TMainForm::investGroupReportProcc() { Reports->investGroupReportProcc(); }
void TMainForm::industryReportProcc() { Reports->industryReportProcc(); }
void TMainForm::organAnalyseReportProcc() { Reports->organAnalyseReportProcc(); }
void TMainForm::SearchButtonClick() { Reports->SearchButtonClick(); }

void TMainForm::SetMyStockProcc()
{
    // The window exists for the whole run (created at start-up).
    if (!MyStockForm)
        MyStockForm = new TMyStockForm(this);
    MyStockForm->exec();
}

void TMainForm::bsSkinSpeedButton17Click()
{
    // The window runs first and the list is rebuilt afterwards, so the list shows what the window
    // left in MyStocks.
    SetMyStockProcc();
    LoadMyStockListClick();
}

void TMainForm::LoadMyStockListClick()
{
    // Cleared first so that repeated loads add no duplicate rows. Each record becomes one row with
    // the code in column 0 and the name in column 1, which MyStockListviewClick reads back.
    MyStockListview->clear();
    for (const TMyStockRec &record : std::as_const(MyStocks))
        new QTreeWidgetItem(MyStockListview, {record.Code, record.Name});
}

void TMainForm::MyStockListviewClick()
{
    const QList<QTreeWidgetItem *> selected = MyStockListview->selectedItems();
    // No row or several rows selected: no search is made.
    if (selected.size() != 1)
        return;
    // For the code 600000 the field becomes "600000 " (with the trailing space) before the search
    // runs.
    SearchKey->setText(selected.first()->text(0) + u' ');
    SearchButtonClick();
}

void TMainForm::DocPageShow()
{
    // A page that already lists reports is left as it is. Only an empty list brings the window
    // refresh and the list reload.
    if (Reports->ContentList->topLevelItemCount() > 0)
        return;
    if (!MyStockForm)
        MyStockForm = new TMyStockForm(this);
    // The window is refreshed without being shown, before the list is rebuilt from MyStocks.
    MyStockForm->RefreshButtonClick();
    LoadMyStockListClick();
}
