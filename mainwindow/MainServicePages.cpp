// The main window's service pages: web pages docked into their pages with their history dates,
// the video channels, the profile page and the about box.

#include "MainUnit.h"
#include "TvUnit.h"
#include "WebFormUnit2.h"
#include "aboutunit.h"
#include "desktop/WebFormUnit.h"
#include "service/ServiceHost.h"

#include <QDateEdit>

// --- service web pages, home links, video, about -------------------------------------------

namespace {

// Every service path in this unit begins with this prefix and goes through serviceUrl before it is
// used.
const QString ModulePath = QStringLiteral("/member/modules/stock/pro/");
// Ends in "type=", so each news handler appends one digit, for example NewsRssProcc loads
// ModulePath + "news/action/index.php?type=1".
const QString NewsPath = ModulePath + QStringLiteral("news/action/index.php?type=");

} // namespace

// Shows the target page first, then has TWebForm2 open the full address docked into that page's
// host panel. showPage ignores a page that is not in FunTabs.
void TMainForm::openServicePage(QWidget *page, QWidget *hostPanel, const QString &path)
{
    showPage(page);
    TWebForm2::openDocked(hostPanel, serviceUrl(path));
}

void TMainForm::TodayNoticeProcc()
{
    openServicePage(TodayNoticePage, TdNoticePanel, ModulePath + QStringLiteral("todaynotice/index.php"));
}

void TMainForm::fourPaperProcc(const QString &id)
{
    // The id is appended unescaped; the menu's N5Click passes "0".
    openServicePage(PaperPage, PaperPanel, ModulePath + QStringLiteral("paper/index.php?id=") + id);
}

void TMainForm::TradeHelpProcc()
{
    openServicePage(TradeHelpPage, TradeHelpPanel, ModulePath + QStringLiteral("tradehelp/index.php"));
}

void TMainForm::WeekNoticeProcc()
{
    openServicePage(WeekNoticePage, WeekNoticePanel, ModulePath + QStringLiteral("weeknotice/index.php"));
}

void TMainForm::TradeOrderProcc()
{
    openServicePage(orderPage, orderPanel, ModulePath + QStringLiteral("order/index.php"));
}

void TMainForm::NewStockProcc()
{
    openServicePage(NewStockPage, NewStockPanel, ModulePath + QStringLiteral("newstock/index.php"));
}

void TMainForm::NewsRssProcc()
{
    // The five news handlers share NewsPage and NewsPanel and differ only in the digit after
    // "type=".
    openServicePage(NewsPage, NewsPanel, NewsPath + u'1');
}

void TMainForm::financeRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'2');
}

void TMainForm::technologyRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'3');
}

void TMainForm::playRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'4');
}

void TMainForm::sportsRssProcc()
{
    openServicePage(NewsPage, NewsPanel, NewsPath + u'5');
}

void TMainForm::showHistoryDate(QDateEdit *edit, const QString &datedPath)
{
    // The dated path ends with "date=". The edit, the login state and this window are passed
    // along, and TWebForm2::showHistoryDate builds and opens the page.
    TWebForm2::showHistoryDate(edit, ModulePath + datedPath, LoggedIn, this);
}

void TMainForm::bsSkinDateEdit1Change()
{
    // For example, this gives ModulePath + "todaynotice/index.php?date=", the dated form of
    // TodayNoticeProcc's page.
    showHistoryDate(bsSkinDateEdit1, QStringLiteral("todaynotice/index.php?date="));
}

void TMainForm::bsSkinDateEdit2Change()
{
    showHistoryDate(bsSkinDateEdit2, QStringLiteral("paper/index.php?date="));
}

void TMainForm::bsSkinDateEdit3Change()
{
    showHistoryDate(bsSkinDateEdit3, QStringLiteral("weeknotice/index.php?date="));
}

void TMainForm::bsSkinDateEdit4Change()
{
    showHistoryDate(bsSkinDateEdit4, QStringLiteral("order/index.php?date="));
}

void TMainForm::bsSkinDateEdit5Change()
{
    showHistoryDate(bsSkinDateEdit5, QStringLiteral("newstock/index.php?date="));
}

void TMainForm::bsSkinDateEdit6Change()
{
    showHistoryDate(bsSkinDateEdit6, QStringLiteral("tradehelp/index.php?date="));
}

void TMainForm::showTvProcc(const QString &address)
{
    // Unlike openServicePage, this takes a complete address, so callers apply serviceUrl
    // themselves.
    showPage(TvPage);
    TTvForm::showIn(TvSite, address);
}

void TMainForm::N4Click()
{
    TodayNoticeProcc();
}

void TMainForm::N5Click()
{
    fourPaperProcc(QStringLiteral("0"));
}

void TMainForm::N6Click()
{
    TradeHelpProcc();
}

void TMainForm::N7Click()
{
    TradeOrderProcc();
}

void TMainForm::N8Click()
{
    WeekNoticeProcc();
}

void TMainForm::N9Click()
{
    NewStockProcc();
}

void TMainForm::N23Click()
{
    NewsRssProcc();
}

void TMainForm::N24Click()
{
    financeRssProcc();
}

void TMainForm::N25Click()
{
    technologyRssProcc();
}

void TMainForm::N26Click()
{
    playRssProcc();
}

void TMainForm::N27Click()
{
    sportsRssProcc();
}

void TMainForm::N47Click()
{
    // N47 and N48 differ only in the playlist type they request.
    showTvProcc(serviceUrl(ModulePath + QStringLiteral("tv/playlist.php?type=dycj")));
}

void TMainForm::N48Click()
{
    showTvProcc(serviceUrl(ModulePath + QStringLiteral("tv/playlist.php?type=dfdy")));
}

void TMainForm::N38Click()
{
    editProfileProcc();
}

void TMainForm::editProfileProcc()
{
    // The unique_ptr owns the dialog and deletes it when this method returns after exec; WebForm
    // points at it meanwhile.
    auto page = std::make_unique<TWebForm>();
    WebForm = page.get();
    page->resize(780, 490);
    page->setWindowTitle(QStringLiteral("用户信息修改"));
    page->Navigate(serviceUrl(QStringLiteral("/member/edit_info.php")));
    page->SetScrollBarsHidden(false);
    // Blocks in a modal loop until the profile dialog is closed.
    page->exec();
}

void TMainForm::N44Click()
{
    // A stack dialog parented to the main window, shown modally and destroyed on return.
    TfrmAbout about(this);
    about.exec();
}

