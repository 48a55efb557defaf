// The diagnosis page (诊断): the code box and the four signal buttons over the docked chart
// window, the my-stocks combo, the rating counts, and the commands that open the page; also
// the opening of the Hong Kong page, whose chart window is built the same way.

#include "DiagnosisPage.h"

#include "MainLayoutHelpers.h"
#include "MainUnit.h"
#include "charts/DayChartGrid.h"
#include "charts/DrawHKStockUnit.h"
#include "charts/MyStockUnit.h"
#include "charts/RatingChart.h"
#include "platform/NumberText.h"
#include "service/CodeEntryRules.h"
#include "service/CodeTable.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <cmath>

namespace DiagnosisPage {

std::optional<RatingCounts> ReadRatingCounts(const QString &reply)
{
    // Three short count texts; anything else is no rating reply.
    constexpr qsizetype MaxReplyLength = 1024;   // room for blanks and line ends around them
    // The length is checked before the reply is split, so a reply of any size is turned down
    // without being split first.
    if (reply.size() > MaxReplyLength)
        return std::nullopt;
    const QStringList fields = SplitFields(reply);
    if (fields.size() != 3)
        return std::nullopt;
    for (const QString &field : fields) {
        // One field that is too long turns down the whole reply, not just that field.
        if (field.size() > TRatingChart::MaxCountLength)
            return std::nullopt;
    }
    RatingCounts counts;
    for (int i = 0; i < 3; ++i) {
        counts.texts[size_t(i)] = fields.at(i);
        const std::optional<double> value = NumberText::toFloat(fields.at(i));
        // A field that is no number, or is not finite, keeps its text as the bar's label but gets
        // height 0. For example, the fields "12", "x" and "5" give the labels 12, x and 5 and the
        // heights 12, 0 and 5.
        counts.heights[size_t(i)] = value && std::isfinite(*value) ? *value : 0.0;
    }
    return counts;
}

// The texts go in exactly as they came, with no number formatting, so the title shows the same
// counts as the bar labels.
QString RatingTitle(const RatingCounts &counts)
{
    return QStringLiteral("买入:") + counts.texts[0] + QStringLiteral(" 观望:") + counts.texts[1]
        + QStringLiteral(" 卖出:") + counts.texts[2];
}

} // namespace DiagnosisPage

namespace {

// The code StockHelpProcc opens when no index click has set DiagStockCode beforehand.
const QString DefaultStock = QStringLiteral("SH600000");
const QString UnknownCode = QStringLiteral("股票代码不存在，请重新输入");
const QString MyStocksLine = QStringLiteral(" 自选股");

// Sees every key of the application once, when the focused widget receives it, before that
// widget handles it.
class ApplicationKeys : public QObject
{
public:
    // Parented to the form, so it is destroyed with the form; installed on qApp, so the events of
    // every object in the application pass through it.
    ApplicationKeys(TMainForm *form)
        : QObject(form)
        , m_form(form)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The shortcut's result is not used here: the filter never swallows a key.
            m_form->ApplicationEvents1ShortCut(key->key(), key->modifiers());
        }
        // Every event goes on to its widget as usual, whether or not the shortcut acted on it.
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm *m_form;
};

} // namespace

// QuotaPage's layout must be a QVBoxLayout for the cast to hold. Inserting at index 0 puts the
// 28-pixel bar above whatever the page already holds.
void TMainForm::setupDiagnosisPage()
{
    Panel23 = new QWidget(QuotaPage);
    Panel23->setObjectName(QStringLiteral("Panel23"));
    Panel23->setFixedHeight(28);
    static_cast<QVBoxLayout *>(QuotaPage->layout())->insertWidget(0, Panel23);
    auto *bar = new QHBoxLayout(Panel23);
    bar->setContentsMargins(0, 0, 0, 0);
    Panel24 = new QWidget(Panel23);
    Panel24->setObjectName(QStringLiteral("Panel24"));
    bar->addWidget(Panel24);
    // The stretch after Panel24 keeps the controls at their natural width, on the left of the bar.
    bar->addStretch(1);
    auto *row = new QHBoxLayout(Panel24);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    Label31 = new QLabel(QStringLiteral("请输入股票代码："), Panel24);
    Label31->setObjectName(QStringLiteral("Label31"));
    HqStockCode = new QLineEdit(Panel24);
    HqStockCode->setObjectName(QStringLiteral("HqStockCode"));
    HqStockCode->setToolTip(QStringLiteral("请输入股票代码或名称或关键字"));
    HqStockCode->setFixedWidth(110);
    GoStockHQ = new QPushButton(QStringLiteral("查询"), Panel24);
    GoStockHQ->setObjectName(QStringLiteral("GoStockHQ"));
    row->addWidget(Label31);
    row->addWidget(HqStockCode);
    row->addWidget(GoStockHQ);
    connect(GoStockHQ, &QPushButton::clicked, this, &TMainForm::GoStockHQClick);

    // Builds one signal button in Panel24, appends it to the row and connects its click to the
    // given handler; the pointer is returned so that it can be kept in the member.
    const auto signalButton = [&](const QString &name, const QString &caption, void (TMainForm::*handler)()) {
        auto *button = new QPushButton(caption, Panel24);
        button->setObjectName(name);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    SB1Button = signalButton(QStringLiteral("SB1Button"), QStringLiteral("放牛人诊断"), &TMainForm::SB1ButtonClick);
    SB2Button = signalButton(QStringLiteral("SB2Button"), QStringLiteral("狙击手诊断"), &TMainForm::SB2ButtonClick);
    SB3Button = signalButton(QStringLiteral("SB3Button"), QStringLiteral("短刀客诊断"), &TMainForm::SB3ButtonClick);
    SB4Button = signalButton(QStringLiteral("SB4Button"), QStringLiteral("大富翁诊断"), &TMainForm::SB4ButtonClick);

    zdzxg = new QComboBox(Panel24);
    zdzxg->setObjectName(QStringLiteral("zdzxg"));
    zdzxg->setMinimumWidth(140);
    row->addWidget(zdzxg);
    connect(zdzxg, &QComboBox::currentIndexChanged, this, &TMainForm::zdzxgChange);
    new MainLayout::ShowWatcher(QuotaPage, [this] { QuotaPageShow(); });

    // The form filters the three index labels' events, and the hand cursor shows that they can be
    // clicked.
    for (QLabel *index : {ShIndexText, SZIndexText, HS300IndexText}) {
        index->setCursor(Qt::PointingHandCursor);
        index->installEventFilter(this);
    }
    // No pointer is kept: the filter lives as a child of the form.
    new ApplicationKeys(this);
}

// The chart window is created and docked into QuotaSite only on the first call; every later call
// reuses it.
void TMainForm::StockHelpProcc()
{
    showPage(QuotaPage);
    if (!DrawStockForm) {
        DrawStockForm = new TDrawStockForm(ShanghaiShenzhenMarket());
        dockInto(QuotaSite, DrawStockForm);
    }
    // DiagStockCode lasts for one opening only: the index clicks set it just before this call, and
    // it is cleared afterwards, so the next plain opening falls back to SH600000.
    HqStockCode->setText(DiagStockCode.isEmpty() ? DefaultStock : DiagStockCode);
    GoStockHQClick();
    DiagStockCode.clear();
}

void TMainForm::GoStockHQClick()
{
    // The stock list panel is hidden even when the query goes no further.
    StockListPnl->hide();
    const QString text = HqStockCode->text().trimmed();
    // Before StockHelpProcc has created the chart window, a query does nothing.
    if (text.isEmpty() || !DrawStockForm)
        return;
    TDrawStockForm &chart = *DrawStockForm;
    // The quote captions are reset before the lookup, so an unknown code also leaves them at 0.0.
    for (QLabel *value : {chart.xjCaption, chart.jkCaption, chart.zdCaption, chart.zfCaption, chart.zlCaption,
                          chart.zgCaption, chart.zuidCaption, chart.m1Caption, chart.mai1Caption})
        value->setText(QStringLiteral("0.0"));
    TCodeRecord record;
    // The text is looked up first by code and then by simcode. An empty record.code after both
    // lookups is what marks the stock as not found.
    FindCode(text, QStringLiteral("code"), record);
    if (record.code.isEmpty())
        FindCode(text, QStringLiteral("simcode"), record);
    if (record.code.isEmpty()) {
        Msg.warning(UnknownCode);
        return;
    }
    TDayChartState &state = chart.State();
    state.FShowSignals = true;
    chart.SetStockTitle(record.code, record.name);
    state.FStockName = record.name;
    // SB1 is set only when no signal has been chosen yet, so a signal chosen for one stock stays
    // chosen for the next.
    if (state.FSignalName.isEmpty())
        state.FSignalName = QStringLiteral("SB1");
    // The counts shown belong to the stock shown: should this stock's counts not come, the
    // page shows none rather than those of the stock before.
    chart.rpchart->Clear();
    chart.rpchart->SetTitle(QString());
    chart.LoadStock(record.code);
    state.FTicks.clear();
    chart.RefreshTimerTimer();

    // The counts belong to this stock: when another one was opened while the call waited,
    // its own call shows its counts and this reply is dropped.
    const quint64 generation = chart.Generation();
    const QString reply = CallSoap(QStringLiteral("calrep"), {UserInfo.UserName, UserInfo.Password, record.code});
    // Three checks are made: the chart window must still exist, no other load may have happened
    // since the generation was taken, and the chart must still show this code.
    if (!DrawStockForm || chart.Generation() != generation || state.FCode != record.code)
        return;
    const std::optional<DiagnosisPage::RatingCounts> counts = DiagnosisPage::ReadRatingCounts(reply);
    // A reply that is not a rating reply leaves the chart cleared, with an empty title.
    if (!counts)
        return;
    chart.rpchart->Clear();
    chart.rpchart->SetTitle(DiagnosisPage::RatingTitle(*counts));
    for (int i = 0; i < 3; ++i)
        chart.rpchart->SetBar(i, counts->heights[size_t(i)], counts->texts[size_t(i)]);
}

// Before the chart window exists, the four buttons do nothing. Otherwise the signal is stored, the
// grid is redrawn, the chart's own page 0 is shown and the button's caption becomes the chart's
// signal label.
void TMainForm::selectSignal(QPushButton *button, const QString &signalName)
{
    if (!DrawStockForm)
        return;
    DrawStockForm->State().FSignalName = signalName;
    DrawStockForm->GRID->Invalidate();
    DrawStockForm->QuotaPage->setCurrentIndex(0);
    DrawStockForm->TechFlagStr->setText(button->text());
}

void TMainForm::SB1ButtonClick() { selectSignal(SB1Button, QStringLiteral("SB1")); }
void TMainForm::SB2ButtonClick() { selectSignal(SB2Button, QStringLiteral("SB2")); }
void TMainForm::SB3ButtonClick() { selectSignal(SB3Button, QStringLiteral("SB3")); }
void TMainForm::SB4ButtonClick() { selectSignal(SB4Button, QStringLiteral("SB4")); }

void TMainForm::QuotaPageShow()
{
    // A count of at most 1 means that the combo holds only the header line, or nothing at all: the
    // my-stocks list is then refreshed and loaded before the combo is filled.
    if (zdzxg->count() <= 1) {
        if (!MyStockForm)
            MyStockForm = new TMyStockForm(this);
        MyStockForm->RefreshButtonClick();
        LoadMyStockListClick();
    }
    // Filled without the change handler: the list's own selection opens nothing.
    const QSignalBlocker quiet(zdzxg);
    zdzxg->clear();
    QStringList lines{MyStocksLine};
    for (const TMyStockRec &record : std::as_const(MyStocks))
        lines.append(record.Code + u' ' + record.Name);
    // The combo keeps its lines sorted; " 自选股" begins with a blank and so comes first.
    std::sort(lines.begin(), lines.end());
    zdzxg->addItems(lines);
    zdzxg->setCurrentIndex(0);
}

void TMainForm::zdzxgChange()
{
    if (zdzxg->currentIndex() <= 0)
        return;
    HqStockCode->setFocus();
    HqStockCodeEnter();
    // The text is set after HqStockCodeEnter, so whatever that call leaves in the code box is
    // replaced by the chosen line's code.
    HqStockCode->setText(CodeEntryRules::TextForMyStockLine(zdzxg->currentText()));
    GoStockHQClick();
}

void TMainForm::N32Click() { StockHelpProcc(); }
void TMainForm::bsSkinSpeedButton5Click() { StockHelpProcc(); }

// The page is opened, and the stock loaded, before the signal is chosen, so the chosen signal
// replaces the SB1 default of a first load. MACD1Click and KDJ1Click do the same with SB3 and SB4.
void TMainForm::N20Click()
{
    StockHelpProcc();
    SB1ButtonClick();
}

void TMainForm::N21Click()
{
    StockHelpProcc();
    SB2ButtonClick();
}

void TMainForm::MACD1Click()
{
    StockHelpProcc();
    SB3ButtonClick();
}

void TMainForm::KDJ1Click()
{
    StockHelpProcc();
    SB4ButtonClick();
}

// DiagStockCode must be set before StockHelpProcc, which reads it and then clears it.
void TMainForm::ShIndexTextClick()
{
    DiagStockCode = QStringLiteral("SH000001");
    StockHelpProcc();
}

void TMainForm::SZIndexTextClick()
{
    DiagStockCode = QStringLiteral("SZ399001");
    StockHelpProcc();
}

void TMainForm::HS300IndexTextClick()
{
    DiagStockCode = QStringLiteral("SZ399300");
    StockHelpProcc();
}

// Like StockHelpProcc: the Hong Kong chart window is created and docked into ggsite only once, and
// every opening loads HKHK0001.
void TMainForm::bsSkinSpeedButton7Click()
{
    showPage(ggpage);
    if (!DrawHKStockForm) {
        DrawHKStockForm = new TDrawHKStockForm;
        dockInto(ggsite, DrawHKStockForm);
    }
    DrawHKStockForm->CodeInput->setFocus();
    DrawHKStockForm->CodeInputEnter();
    DrawHKStockForm->CodeInput->setText(QStringLiteral("HKHK0001"));
    DrawHKStockForm->GoHQClick();
}

// Returns false on every path. The chart window takes a key only while the stock list is hidden,
// the chart is visible within QuotaSite and the chart's own page 0 is shown.
bool TMainForm::ApplicationEvents1ShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    if (StockListPnl->isVisible() || !DrawStockForm || !DrawStockForm->isVisibleTo(QuotaSite)
        || DrawStockForm->QuotaPage->currentIndex() != 0)
        return false;
    // The chart window takes its own keys itself when it has the focus.
    if (DrawStockForm->isAncestorOf(QApplication::focusWidget()))
        return false;
    // Of the modifiers only Ctrl is passed on, so Ctrl+Shift+A reaches the chart as Ctrl+A, and
    // Shift+A as a plain A.
    DrawStockForm->FormKeyDown(key, modifiers & Qt::ControlModifier ? Qt::ControlModifier : Qt::NoModifier);
    return false;
}
