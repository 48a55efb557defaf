// The main window's home page: the service's home page in a browser, its load overlay and its
// signal links.

#include "MainUnit.h"
#include "HomeLinks.h"
#include "desktop/ServiceWebPage.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

// HomePage comes from addWebPage without a panel, so its layout holds only the title bar before
// area is added under it with stretch 1.
void TMainForm::setupHomePage()
{
    // The overlay shares the browser's cell, above it, so it covers it at any size.
    auto *area = new QWidget(HomePage);
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    static_cast<QVBoxLayout *>(HomePage->layout())->addWidget(area, 1);

    HomeBrowser = new QWebEngineView(area);
    HomeBrowser->setObjectName(QStringLiteral("HomeBrowser"));
    HomeBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    auto *page = new ServiceWebPage(HomeBrowser);
    // Every navigation asks HomeBrowserBeforeNavigate2 first; it returns true only for addresses
    // that HomeLinks maps to at least one action.
    page->setNavigationFilter([this](const QString &address) { return HomeBrowserBeforeNavigate2(address); });
    HomeBrowser->setPage(page);
    connect(HomeBrowser, &QWebEngineView::loadProgress, this, &TMainForm::HomeBrowserProgressChange);
    connect(HomeBrowser, &QWebEngineView::loadFinished, this, &TMainForm::HomeBrowserDocumentComplete);
    stack->addWidget(HomeBrowser, 0, 0);

    HomeLayer = new QLabel(QStringLiteral("正在载入,请稍候"), area);
    HomeLayer->setObjectName(QStringLiteral("HomeLayer"));
    HomeLayer->setAlignment(Qt::AlignCenter);
    HomeLayer->setAutoFillBackground(true);
    QPalette layerPalette = HomeLayer->palette();
    layerPalette.setColor(QPalette::Window, QColor(0xe0, 0xeb, 0xfe));
    HomeLayer->setPalette(layerPalette);
    QFont layerFont(QStringLiteral("SimSun"));
    layerFont.setPixelSize(12);
    HomeLayer->setFont(layerFont);
    // Same cell (0, 0) as the browser but added later, so it lies above it until
    // HomeBrowserDocumentComplete hides it.
    stack->addWidget(HomeLayer, 0, 0);
}

// Needs the six date edits made by setupPages; they get their dates at construction, so no handler
// runs for those.
void TMainForm::connectHistoryDates()
{
    connect(bsSkinDateEdit1, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit1Change);
    connect(bsSkinDateEdit2, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit2Change);
    connect(bsSkinDateEdit3, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit3Change);
    connect(bsSkinDateEdit4, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit4Change);
    connect(bsSkinDateEdit5, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit5Change);
    connect(bsSkinDateEdit6, &QDateEdit::dateChanged, this, &TMainForm::bsSkinDateEdit6Change);
}

bool TMainForm::HomeBrowserBeforeNavigate2(const QString &address)
{
    const QList<HomeLinks::Action> actions = HomeLinks::actionsFor(address);
    if (actions.isEmpty())
        return false;
    // The commands run after the browser's own call has returned: they replace windows.
    QTimer::singleShot(0, this, [this, actions] {
        // The actions run in the order HomeLinks gave them, all in this one queued call, from the
        // list copied into the lambda.
        for (const HomeLinks::Action &action : actions) {
            switch (action.kind) {
            case HomeLinks::Action::Kind::NewStock:
                NewStockProcc();
                break;
            case HomeLinks::Action::Kind::FourPaper:
                fourPaperProcc(action.argument);
                break;
            case HomeLinks::Action::Kind::ShowIndexReport:
                showPage(IndexReportPage);   // its showing loads the forecast while empty
                break;
            case HomeLinks::Action::Kind::WhatBuy:
                WhatBuyProcc(action.argument);   // the lists keep their rows
                break;
            case HomeLinks::Action::Kind::Diagnose:
                // Stored first because StockHelpProcc takes no argument.
                DiagStockCode = action.argument;
                StockHelpProcc();
                break;
            }
        }
    });
    return true;
}

void TMainForm::HomeBrowserProgressChange(int progress)
{
    // Only progress values divisible by 10 add a dot, so a load that reports every value from 0 to
    // 100 adds eleven.
    if (progress % 10 != 0)
        return;
    HomeLayer->setText(HomeLayer->text() + u'.');
    // Lets the label repaint while the load goes on.
    QCoreApplication::processEvents();
}

void TMainForm::HomeBrowserDocumentComplete()
{
    // Hides the overlay whenever loading ends; the success flag of loadFinished is not read.
    HomeLayer->hide();
}

