// The main window's commands: every menu item and tool button, bound to its handler from one table.

#include "MainUnit.h"
#include "MainLayoutHelpers.h"
#include "BrandBanner.h"
#include "ToolGlyphs.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A menu or tool-bar group; commands name it in their place field, and setupMenus and setupToolBar
// match it by text.
struct Place
{
    const char16_t *name;      // object name of the menu or the tool-bar group
    const char16_t *caption;   // menu caption, or empty for a tool-bar group
    int width;                 // width of a tool-bar group
};

// The menus in menu-bar order, then the tool-bar groups from left to right.
constexpr Place Menus[] = {
    {u"N28", u"核心功能", 0}, {u"N1", u"入市必读", 0}, {u"N10", u"权威报告", 0}, {u"N19", u"专业诊断", 0},
    {u"N22", u"资讯中心", 0}, {u"N36", u"系统设置", 0}, {u"N42", u"帮助系统", 0},
};
// Each width covers its buttons: 64+64+82+81+64 = 355 of 361 in the first group, 8 × 64 = 512 of
// 528 in the second; the row's stretch takes the rest.
constexpr Place ToolGroups[] = {{u"bsSkinPanel2", nullptr, 361}, {u"bsSkinPanel30", nullptr, 528}};

} // namespace

// Built on the first call and shared after that; the order within each place is the order of its
// menu items or buttons. A handler may appear under several places, as StockRankReportProcc does
// three times, and each appearance becomes its own QAction. Menu entries leave glyph and width at
// their defaults; N38 sets them but is not visible.
const QList<TMainForm::Command> &TMainForm::commandTable()
{
    using G = ToolGlyphs::Glyph;
    using F = TMainForm;
    // place, name, caption, handler (nullptr: not part of this build, shown disabled),
    // tool glyph and button width, visible.
    static const QList<Command> table = {
        {u"N28", u"N29", u"大盘预测", &TMainForm::N29Click},
        {u"N28", u"N30", u"技术强势股排行", &TMainForm::N30Click},
        {u"N28", u"N31", u"技术弱势股排行 ", &TMainForm::N31Click},
        {u"N28", u"N32", u"专业诊断", &TMainForm::N32Click},
        {u"N28", u"N33", u"股票评级", &F::StockRankReportProcc},
        {u"N28", u"N34", u"行业调研", &F::industryReportProcc},
        {u"N28", u"N35", u"投资决策", &F::investCommendReportProcc},

        {u"N1", u"N3", u"大盘预测", &TMainForm::N3Click},
        {u"N1", u"N4", u"今日提示", &F::N4Click},
        {u"N1", u"N5", u"四大报摘", &F::N5Click},
        {u"N1", u"N6", u"操盘必读", &F::N6Click},
        {u"N1", u"N7", u"龙虎榜", &F::N7Click},
        {u"N1", u"N8", u"一周备忘", &F::N8Click},
        {u"N1", u"N9", u"新股攻略", &F::N9Click},

        {u"N10", u"N11", u"最新报告", &F::NewReportProcc},
        {u"N10", u"N12", u"机构早班车", &F::OrganReportProcc},
        {u"N10", u"N13", u"股票评级", &F::StockRankReportProcc},
        {u"N10", u"N14", u"投资决策", &F::investCommendReportProcc},
        {u"N10", u"N50", u"投资组合", &F::investGroupReportProcc},
        {u"N10", u"N15", u"行业调研", &F::industryReportProcc},
        {u"N10", u"N16", u"基金持仓", &F::fundReportProcc},
        {u"N10", u"N17", u"宏观经济", &F::econReportProcc},
        {u"N10", u"N18", u"机构调研分类", &F::organAnalyseReportProcc},
        {u"N10", u"N49", u"其它类别", &F::otherReportProcc},

        {u"N19", u"N20", u"放牛人诊断", &TMainForm::N20Click},
        {u"N19", u"N21", u"狙击手诊断", &TMainForm::N21Click},
        {u"N19", u"MACD1", u"短刀客诊断", &TMainForm::MACD1Click},
        {u"N19", u"KDJ1", u"大富翁诊断", &TMainForm::KDJ1Click},

        {u"N22", u"N23", u"新闻", &F::N23Click},
        {u"N22", u"N24", u"财经", &F::N24Click},
        {u"N22", u"N25", u"科技", &F::N25Click},
        {u"N22", u"N26", u"娱乐", &F::N26Click},
        {u"N22", u"N27", u"体育", &F::N27Click},
        {u"N22", u"N47", u"第一财经(视频)", &F::N47Click},
        {u"N22", u"N48", u"东方电影(视频)", &F::N48Click},

        {u"N36", u"N37", u"设定自选股", &F::SetMyStockProcc},
        {u"N36", u"N38", u"个人资料设定", &F::N38Click, G::Home, 0, false},
        {u"N36", u"N39", u"账户信息", &F::N39Click},
        {u"N36", u"N40", u"修改密码", &F::N40Click},
        {u"N36", u"N41", u"退出系统", &F::N41Click},

        {u"N42", u"N43", u"操作手册", &F::N43Click},
        {u"N42", u"N45", u"理财服务网", &F::N45Click},
        {u"N42", u"N46", u"软件主页", &F::N46Click},
        {u"N42", u"N44", u"关于", &F::N44Click},

        {u"bsSkinPanel2", u"bsSkinSpeedButton8", u"首页", &F::bsSkinSpeedButton8Click, G::Home, 64},
        {u"bsSkinPanel2", u"bsSkinSpeedButton1", u"大盘预测", &TMainForm::bsSkinSpeedButton1Click, G::IndexForecast, 64},
        {u"bsSkinPanel2", u"bsSkinSpeedButton3", u"技术强股排行", &TMainForm::bsSkinSpeedButton3Click, G::StrongStocks, 82},
        {u"bsSkinPanel2", u"bsSkinSpeedButton2", u"技术弱股排行", &TMainForm::bsSkinSpeedButton2Click, G::WeakStocks, 81},
        {u"bsSkinPanel2", u"bsSkinSpeedButton5", u"专业诊断", &TMainForm::bsSkinSpeedButton5Click, G::Diagnosis, 64},

        {u"bsSkinPanel30", u"bsSkinSpeedButton7", u"港股行情", &TMainForm::bsSkinSpeedButton7Click, G::HongKong, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton9", u"最新报告", &F::NewReportProcc, G::NewReports, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton10", u"机构早报", &F::OrganReportProcc, G::MorningNotes, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton11", u"股票评级", &F::StockRankReportProcc, G::StockRating, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton13", u"机构调研", &F::organAnalyseReportProcc,
         G::InstitutionResearch, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton21", u"行业调研", &F::industryReportProcc, G::IndustryResearch, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton6", u"投资决策", &F::investCommendReportProcc, G::InvestDecision, 64},
        {u"bsSkinPanel30", u"bsSkinSpeedButton12", u"宏观经济", &F::econReportProcc, G::MacroEconomy, 64},
    };
    return table;
}

QAction *TMainForm::addCommand(const Command &command)
{
    // Every call makes a fresh action owned by the window, so a table entry used twice gives two
    // independent actions.
    auto *action = new QAction(QString::fromUtf16(command.caption), this);
    action->setObjectName(QString::fromUtf16(command.name));
    if (command.handler)
        connect(action, &QAction::triggered, this, command.handler);
    else
        action->setEnabled(false);   // its feature is not part of this build
    // Visibility holds wherever the action is added, so an invisible command takes no place in its
    // menu.
    action->setVisible(command.visible);
    return action;
}

// Each menu takes the commands whose place equals its name, comparing text through u16string_view
// rather than pointers, and scans the whole table once per menu. A command whose place names no
// menu is not added here.
void TMainForm::setupMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("bsSkinMainMenuBar1"));
    // Four spaces on each side widen every menu title on the bar.
    const QString blanks(4, u' ');
    for (const Place &place : Menus) {
        QMenu *menu = bar->addMenu(blanks + QString::fromUtf16(place.caption) + blanks);
        menu->setObjectName(QString::fromUtf16(place.name));
        for (const Command &command : commandTable()) {
            if (std::u16string_view(command.place) == place.name)
                menu->addAction(addCommand(command));
        }
    }
}

// Builds the central widget and its 80-pixel tool bar; setupPages adds FunTabs to the central
// layout made here, so this must run first.
void TMainForm::setupToolBar()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainClient"));
    QVBoxLayout *centralLayout = MainLayout::plainVBox(central);
    setCentralWidget(central);

    auto *toolBar = new QWidget(central);
    toolBar->setObjectName(QStringLiteral("bsSkinPanel29"));
    toolBar->setFixedHeight(80);
    auto *toolBarLayout = new QHBoxLayout(toolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(0);
    centralLayout->addWidget(toolBar);

    QFont buttonFont = font();
    // Buttons take the window's font family at 12 pixels, whatever size the window font has.
    buttonFont.setPixelSize(12);
    // Groups go in ToolGroups order, left to right, and the logo is added after all of them.
    for (const Place &place : ToolGroups) {
        QHBoxLayout *row = addToolGroup(toolBar, QString::fromUtf16(place.name), place.width);
        for (const Command &command : commandTable()) {
            if (std::u16string_view(command.place) != place.name)
                continue;
            QAction *action = addCommand(command);
            // The icon is set on the action; as its default action, the button takes icon, text
            // and trigger from it.
            action->setIcon(ToolGlyphs::toolIcon(command.glyph));
            // row is a layout without a widget of its own; parentWidget gives the group widget
            // that holds it.
            auto *button = new QToolButton(row->parentWidget());
            button->setObjectName(action->objectName());
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(32, 32));
            button->setAutoRaise(true);
            button->setFont(buttonFont);
            // 71 pixels of button plus the 9-pixel strip under each group fill the 80-pixel bar.
            button->setFixedSize(command.width, 71);
            row->addWidget(button);
        }
        row->addStretch(1);
    }

    // The logo takes all width left by the fixed-width groups through its stretch of 1; a minimum
    // of 1 lets it shrink almost to nothing in a narrow window.
    auto *logo = new BrandBanner(ToolGlyphs::logo(QSize(194, 160)), toolBar);
    logo->setObjectName(QStringLiteral("bsSkinPanel1"));
    logo->setMinimumWidth(1);
    toolBarLayout->addWidget(logo, 1);
}

// A group of buttons aligned left above a pale blue strip 9 pixels high.
QHBoxLayout *TMainForm::addToolGroup(QWidget *toolBar, const QString &name, int width)
{
    auto *group = new QWidget(toolBar);
    group->setObjectName(name);
    // The width is fixed, and the button row takes the height above the strip through its stretch
    // of 1.
    group->setFixedWidth(width);
    QVBoxLayout *groupLayout = MainLayout::plainVBox(group);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    groupLayout->addLayout(row, 1);
    auto *strip = new QFrame(group);
    strip->setFixedHeight(9);
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, MainLayout::PaleBlue);
    strip->setPalette(stripPalette);
    groupLayout->addWidget(strip);
    // Appends to the tool bar's horizontal layout, so groups keep their creation order; the caller
    // fills the returned row.
    toolBar->layout()->addWidget(group);
    return row;
}
