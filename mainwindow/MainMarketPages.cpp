// The main window's index forecast and technical ranking pages, and their commands.

#include "MainUnit.h"

#include "IndexReportPage.h"
#include "MainLayoutHelpers.h"
#include "WhatBuyPage.h"

// IndexReportPage and WhatBuyPage must already exist, so setupPages calls this after creating
// them. The watcher runs IndexReportPageShow, queued, on every showing of the page.
void TMainForm::setupMarketPages()
{
    IndexReport = new TIndexReportPage(IndexReportPage, this);
    new MainLayout::ShowWatcher(IndexReportPage, [this] { IndexReportPageShow(); });

    WhatBuy = new TWhatBuyPage(WhatBuyPage, this);
    connect(WhatBuy, &TWhatBuyPage::showPageRequested, this, [this] { showPage(WhatBuyPage); });
    connect(WhatBuy, &TWhatBuyPage::diagnosisRequested, this, &TMainForm::StockHelpProcc);
}

void TMainForm::IndexReportPageShow()
{
    IndexReport->IndexReportPageShow();
}

void TMainForm::N29Click() { showPage(IndexReportPage); }
void TMainForm::N3Click() { showPage(IndexReportPage); }
void TMainForm::bsSkinSpeedButton1Click() { showPage(IndexReportPage); }

void TMainForm::WhatBuyProcc(const QString &mode)
{
    WhatBuy->WhatBuyProcc(mode);
}

void TMainForm::N30Click()
{
    // Clears the rankings before asking for the Buy list; N31Click does the same for Sel.
    WhatBuy->clearRankings();
    WhatBuyProcc(QStringLiteral("Buy"));
}

void TMainForm::N31Click()
{
    WhatBuy->clearRankings();
    WhatBuyProcc(QStringLiteral("Sel"));
}

// The tool buttons reuse the menu handlers, clearing included.
void TMainForm::bsSkinSpeedButton3Click() { N30Click(); }
void TMainForm::bsSkinSpeedButton2Click() { N31Click(); }

