#include "charts/DrawHKStockUnit.h"

#include "charts/ChartHost.h"
#include "charts/QuoteTexts.h"
#include "charts/RatingChart.h"
#include "charts/TColor.h"
#include "platform/Error.h"
#include "service/CodeEntryRules.h"
#include "service/CodeTable.h"
#include "service/GetCodeThread.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TDrawHKStockForm *DrawHKStockForm = nullptr;

namespace {

constexpr int TradeListHeight = 160;
const QString UnknownCode = QStringLiteral("股票代码不存在，请重新输入");

void SetColors(QWidget *widget, const QColor &background, const QColor &text)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// The colours of a text box. The skin's rule for text boxes paints over any palette, so the
// box's own style sheet sets them; it shows no border.
void SetBoxColors(QWidget *box, const QColor &background, const QColor &text)
{
    box->setStyleSheet(QStringLiteral("%1 { background-color: %2; color: %3; border: none; }")
                           .arg(QLatin1String(box->metaObject()->className()), background.name(), text.name()));
}

QLabel *LabelWithText(QWidget *parent, const QString &text)
{
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

TDrawHKStockForm::TDrawHKStockForm(QWidget *parent)
    : TDrawStockForm(HongKongMarket(), parent)
{
    setObjectName(QStringLiteral("DrawHKStock"));
    CreateHongKongComponents();
    ShowTradeList(false);
}

TDrawHKStockForm::~TDrawHKStockForm()
{
    if (DrawHKStockForm == this)
        DrawHKStockForm = nullptr;
}

void TDrawHKStockForm::CreateHongKongComponents()
{
    StockNameText->setText(QStringLiteral("HK0001 【长江实业】"));
    // Quote box: no diagnosis signal here, and 卖一 has a row of its own under 买一.
    for (QWidget *absent : {static_cast<QWidget *>(TechFlagStr), static_cast<QWidget *>(LabelWithText(Panel1, QStringLiteral("诊断指标:")))}) {
        if (absent)
            absent->hide();
    }
    if (QLabel *caption = LabelWithText(Panel1, QStringLiteral("卖一")))
        caption->move(15, 200);
    mai1Caption->move(m1Caption->x(), 198);

    // The trade list takes the place of the rating chart.
    rpchart->hide();
    if (mbcj) {
        mbcj->setEnabled(false);
        mbcj->setFrameShape(QFrame::NoFrame);
        mbcj->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mbcj->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Ten trades fit its height.
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(11);
        mbcj->setFont(font);
        mbcj->document()->setDocumentMargin(1);
        SetBoxColors(mbcj, Qt::black, ColorFromTColor(clGray));
        mbcj->show();
    }

    // The right panel's lower part: one company-file link, the notice and the code box.
    for (QLabel *link : std::as_const(CompanyFileLabels))
        link->hide();
    if (QWidget *frame = Panel3->findChild<QWidget *>(QStringLiteral("Shape2")))
        frame->resize(201, 43);
    Label3 = new QLabel(QStringLiteral("查看个股档案"), Panel3);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(8, 16, 186, 16);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setCursor(Qt::PointingHandCursor);
    SetColors(Label3, ColorFromTColor(0x00003300), ColorFromTColor(clAqua));
    Label3->installEventFilter(this);

    Label2 = new QLabel(QStringLiteral("敬告客户:本功能仅供测试,我们不保证数据的准确和稳定性"), Panel3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(1, 56, 202, 44);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    SetColors(Label2, Qt::black, Qt::gray);

    GoHQ = new QPushButton(QStringLiteral("查"), Panel3);
    GoHQ->setObjectName(QStringLiteral("GoHQ"));
    GoHQ->hide();
    connect(GoHQ, &QPushButton::clicked, this, [this] { GoHQClick(); });

    auto *panel6 = new QWidget(Panel3);
    panel6->setObjectName(QStringLiteral("Panel6"));
    SetColors(panel6, Qt::black, Qt::white);
    auto *panel3Layout = new QVBoxLayout(Panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    panel3Layout->addStretch(1);
    panel3Layout->addWidget(panel6);
    auto *panel6Layout = new QVBoxLayout(panel6);
    panel6Layout->setContentsMargins(1, 0, 2, 0);
    panel6Layout->setSpacing(0);
    Label1 = new QLabel(QStringLiteral("输入港股代码"), panel6);
    Label1->setObjectName(QStringLiteral("Label1"));
    SetColors(Label1, Qt::black, ColorFromTColor(clAqua));
    CodeInput = new QLineEdit(panel6);
    CodeInput->setObjectName(QStringLiteral("CodeInput"));
    CodeInput->setFixedSize(201, 21);
    CodeInput->setFrame(false);
    SetBoxColors(CodeInput, Qt::black, ColorFromTColor(clSilver));
    panel6Layout->addWidget(Label1);
    panel6Layout->addWidget(CodeInput);
    // Code writes the box as well (the main window's suggestions): a change by code counts.
    connect(CodeInput, &QLineEdit::textChanged, this, [this] { CodeInputChange(); });
    CodeInput->installEventFilter(this);
    // The code box is the window's keyboard route: focus that a click on the chart gives the
    // window goes to the box, where typed codes and the chart keys both arrive.
    setFocusProxy(CodeInput);

    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    SetColors(Panel5, Qt::black, Qt::black);
    Panel5->setFixedHeight(1);
    if (auto *outer = qobject_cast<QBoxLayout *>(layout())) {
        // The chart and the right panel sit above the one-pixel line.
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        while (outer->count() > 0) {
            QLayoutItem *item = outer->takeAt(0);
            if (QWidget *widget = item->widget())
                row->addWidget(widget, widget == QuotaPage ? 1 : 0);
            delete item;
        }
        column->addLayout(row, 1);
        column->addWidget(Panel5);
        outer->addLayout(column);
    }
}

void TDrawHKStockForm::ShowTradeList(bool shown)
{
    Panel4->setFixedHeight(shown ? TradeListHeight : 0);
    Panel4->setVisible(shown);
}

void TDrawHKStockForm::KShowClick()
{
    QuotaPage->setCurrentIndex(0);
    ShowTradeList(false);
    RefreshTimerTimer();
}

void TDrawHKStockForm::TkShowClick()
{
    // From the day page, the switch itself refreshes once (the minute page's showing).
    QuotaPage->setCurrentIndex(1);
    ShowTradeList(true);
    RefreshTimerTimer();
}

QString TDrawHKStockForm::CompanyFilePath(int) const
{
    return QuoteTexts::HongKongCompanyFilePath(State().FCode);
}

void TDrawHKStockForm::CodeInputChange()
{
    const QString text = CodeInput->text();
    if (CodeEntryRules::StartsHongKongSearch(text))
        (new TGetCodeThread(text, QStringLiteral("HK")))->start();
    if (text.isEmpty()) {
        if (IChartHost *host = chartHost())
            host->hideSuggestions();
    }
}

void TDrawHKStockForm::CodeInputEnter()
{
    if (IChartHost *host = chartHost())
        host->codeBoxEntered(CodeInput);
}

void TDrawHKStockForm::CodeInputKeyDown(int key, Qt::KeyboardModifiers shift)
{
    IChartHost *host = chartHost();
    const QString trimmed = CodeInput->text().trimmed();
    if (trimmed != CodeInput->text()) {
        const QSignalBlocker quiet(CodeInput);   // trimming is no new entry
        CodeInput->setText(trimmed);
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (host) {
            host->takeSuggestion();
            host->hideSuggestions();
        }
        GoHQClick();
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (host)
            host->moveSuggestion(key == Qt::Key_Down);
        break;
    case Qt::Key_F5:
        if (QuotaPage->currentIndex() == 0)
            TkShowClick();
        else
            KShowClick();
        break;
    default:
        break;
    }
    if (!host || !host->suggestionsVisible())
        FormKeyDown(key, shift);
}

void TDrawHKStockForm::GoHQClick()
{
    IChartHost *host = chartHost();
    if (host)
        host->hideSuggestions();
    if (mbcj)
        mbcj->clear();
    const QSignalBlocker quiet(CodeInput);   // the box's own writes start no search
    if (CodeInput->text().isEmpty())
        return;
    for (QLabel *value : {xjCaption, jkCaption, zdCaption, zfCaption, zlCaption, zgCaption, zuidCaption, m1Caption,
                          mai1Caption})
        value->setText(QStringLiteral("0.0"));
    const QString text = CodeEntryRules::WithHongKongPrefix(CodeInput->text());
    CodeInput->setText(text);
    TCodeRecord record;
    FindHKCode(text, QStringLiteral("code"), record);
    if (record.code.isEmpty())
        FindHKCode(text, QStringLiteral("simcode"), record);
    if (record.code.isEmpty()) {
        if (host)
            host->showWarning(UnknownCode);
        CodeInput->clear();
        return;
    }
    SetStockTitle(record.simcode, record.name);
    State().FStockName = record.name;
    LoadStock(record.code);
    CodeInput->clear();
    State().FTicks.clear();
    RefreshTimerTimer();
}

bool TDrawHKStockForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CodeInput) {
        if (event->type() == QEvent::FocusIn) {
            CodeInputEnter();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            try {
                CodeInputKeyDown(key->key(), key->modifiers());
            } catch (const Error &) {
                // As every handler: an error ends it without a message.
            }
            // Enter is done here. Every other key goes into the box and no further: the handler
            // above gave it to the chart already (or kept it from the chart while the suggestions
            // show), so a key the box leaves, such as Up or Down, must not reach the window's own
            // key handler and act on the chart a second time.
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                static_cast<QObject *>(CodeInput)->event(event);
            event->accept();
            return true;
        }
    }
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label3Click(1);
        return true;
    }
    return TDrawStockForm::eventFilter(watched, event);
}
