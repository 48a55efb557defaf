// The main window's stock-code entry: the suggestion searches of the report search box, the
// diagnosis box and the Hong Kong window's code box, the floating suggestion list they share,
// and its keys.

#include "MainUnit.h"

#include "ReportBrowser.h"
#include "charts/DrawHKStockUnit.h"
#include "desktop/WholeCells.h"
#include "service/CodeEntryRules.h"
#include "service/GetCodeThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

using CodeEntryRules::CodeBox;

namespace {

// Which box the list fills, or nothing when the focused box is none of the three.
std::optional<CodeBox> boxOf(const QLineEdit *edit, const TMainForm &form)
{
    if (!edit)
        return std::nullopt;
    if (edit == form.SearchKey)
        return CodeBox::SearchKey;
    if (edit == form.HqStockCode)
        return CodeBox::HqStockCode;
    if (DrawHKStockForm && edit == DrawHKStockForm->CodeInput)
        return CodeBox::CodeInput;
    return std::nullopt;
}

} // namespace

void TMainForm::setupCodeEntry()
{
    for (QLineEdit *box : {SearchKey, HqStockCode}) {
        // textChanged: the routines that write a box count as a change, as typing does.
        connect(box, &QLineEdit::textChanged, this, [this, box] { SearchKeyChange(box); });
        box->installEventFilter(this);
    }
    // Every line is one line of text: the list need not measure them one by one.
    StockList->setUniformItemSizes(true);
    connect(StockList, &QListWidget::itemClicked, this, [this] { StockListListBoxClick(); });
    connect(StockList, &QListWidget::itemDoubleClicked, this, [this] { StockListListBoxDblClick(); });
}

void TMainForm::customEvent(QEvent *event)
{
    if (event->type() == WM_STOCKMATCHES) {
        if (const auto *matches = dynamic_cast<const TStockMatchesEvent *>(event))
            WMStockMatches(*matches);
        return;
    }
    QMainWindow::customEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ShIndexText)
            ShIndexTextClick();
        else if (watched == SZIndexText)
            SZIndexTextClick();
        else if (watched == HS300IndexText)
            HS300IndexTextClick();
    }
    if (watched == SearchKey || watched == HqStockCode) {
        if (event->type() == QEvent::FocusIn) {
            if (watched == SearchKey)
                SearchKeyEnter();
            else
                HqStockCodeEnter();
        } else if (event->type() == QEvent::KeyPress) {
            // Enter is handled here, before the report browser's own handling of the box.
            if (SearchKeyKeyDown(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event)->key()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::WMStockMatches(const TStockMatchesEvent &event)
{
    // Only the newest search's answer is shown: an older search that ends late would put
    // lines for a text no longer typed over the newer ones.
    if (event.Sequence != TGetCodeThread::LatestSequence() || event.Sequence <= m_shownMatches)
        return;
    // The indices point into the table of the market searched; an answer for the other market
    // (the user switched pages meanwhile) is not shown.
    const bool hongKong = event.Market == QLatin1String("HK");
    if (hongKong != ggpage->isVisible())
        return;
    m_shownMatches = event.Sequence;
    if (event.Matches.isEmpty()) {
        // The lines of an earlier search belong to a text no longer typed: Enter would take
        // the first of them and open another stock than the one typed.
        StockList->clear();
        StockListPnl->hide();
        return;
    }
    const TarrayRecord &table = hongKong ? HKCodeTable : CodeTable;
    const QList<int> &advances = suggestionAdvances(hongKong);
    QStringList lines;
    qsizetype widest = -1;
    int widestAdvance = -1;
    for (const QStringView item : QStringView(event.Matches).split(u'|', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qsizetype index = item.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= table.size())
            continue;
        lines.append(CodeEntryRules::SuggestionLine(table.at(index)));
        // The first of the widest lines, as measuring each line would find it.
        if (advances.at(index) > widestAdvance) {
            widestAdvance = advances.at(index);
            widest = lines.size() - 1;
        }
    }
    // A run of codes can match a thousand rows: the list takes them in one insertion.
    StockList->clear();
    StockList->addItems(lines);
    fitSuggestionPanel(lines.value(widest));
    StockListPnl->show();
    StockListPnl->raise();
    if (StockList->count() > 0)
        StockList->setCurrentRow(0);
}

const QList<int> &TMainForm::suggestionAdvances(bool hongKong)
{
    // Measured once per table: a keystroke then only looks the widths of its matches up.
    StockList->ensurePolished();
    if (hongKong)
        return m_hkCodeTableWidths.advances(HKCodeTable, StockList->font());
    return m_codeTableWidths.advances(CodeTable, StockList->font());
}

void TMainForm::fitSuggestionPanel(const QString &widest)
{
    // As wide as the widest line beside the list's scroll bar, so that the bar covers no name:
    // never narrower than the panel's design width, nor wider than twice it (a longer name is
    // cut at its end there).
    const int around = 2 * StockListPnl->frameWidth() + 2 * StockList->frameWidth()
        + StockList->verticalScrollBar()->sizeHint().width();
    const int needed = widest.isEmpty() ? 0 : WholeCells::cellWidth(StockList, widest) + around;
    const int width = qBound(SuggestionPanelWidth, needed, 2 * SuggestionPanelWidth);
    StockListPnl->resize(width, StockListPnl->height());
    // A wider panel stays inside the window.
    const QWidget *window = StockListPnl->parentWidget();
    if (StockListPnl->x() + width > window->width())
        StockListPnl->move(qMax(0, window->width() - width), StockListPnl->y());
}

void TMainForm::SearchKeyEnter()
{
    FocusedCodeEdit = SearchKey;
    PlaceSuggestionsUnder(SearchKey);
}

void TMainForm::HqStockCodeEnter()
{
    FocusedCodeEdit = HqStockCode;
    PlaceSuggestionsUnder(HqStockCode);
}

void TMainForm::PlaceSuggestionsUnder(const QWidget *box)
{
    // Wherever the layout put the box, at any window size: the list starts at its left edge,
    // on the row just below it, and so covers nothing the user reads above it.
    StockListPnl->move(box->mapTo(StockListPnl->parentWidget(), QPoint(0, box->height())));
}

void TMainForm::SearchKeyChange(QLineEdit *sender)
{
    const QString text = sender->text();
    if (CodeEntryRules::StartsMainSearch(text))
        (new TGetCodeThread(text.trimmed(), QStringLiteral("SHSZ")))->start();
}

bool TMainForm::SearchKeyKeyDown(QLineEdit *box, int key)
{
    Reports->RetAll->setChecked(false);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The box in which Enter is pressed takes the line and opens its code. It keeps the
        // keyboard, so it stays the box the list fills: pointing the list at the Hong Kong
        // box here would leave the next Enter, or the next click on a line, without effect
        // in this box until its focus changed.
        FocusedCodeEdit = box;
        StockListListBoxClick();
        StockListPnl->hide();
        if (box == SearchKey)
            SearchButtonClick();
        else if (box == HqStockCode)
            GoStockHQClick();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        moveSuggestion(key == Qt::Key_Down);
        return false;
    default:
        return false;
    }
}

void TMainForm::StockListListBoxClick()
{
    if (!StockListPnl->isVisible())
        return;
    const QListWidgetItem *item = StockList->currentItem();
    const std::optional<CodeBox> box = boxOf(FocusedCodeEdit, *this);
    if (!item || !item->isSelected() || !box)
        return;
    FocusedCodeEdit->setText(CodeEntryRules::TextForBox(item->text(), *box));
}

void TMainForm::StockListListBoxDblClick()
{
    StockListListBoxClick();
    StockListPnl->hide();
}

// --- what the Hong Kong window uses of the list --------------------------------------------

void TMainForm::codeBoxEntered(QLineEdit *box)
{
    // The Hong Kong box has the list at the lower right of the window.
    FocusedCodeEdit = box;
    StockListPnl->move(width() - StockListPnl->width() - 20, height() - StockListPnl->height() - 90);
}

bool TMainForm::suggestionsVisible() const
{
    return StockListPnl->isVisible();
}

void TMainForm::hideSuggestions()
{
    StockListPnl->hide();
}

void TMainForm::moveSuggestion(bool down)
{
    const int count = StockList->count();
    if (count < (down ? 1 : 2))
        return;
    const int selected = StockList->currentItem() && StockList->currentItem()->isSelected() ? StockList->currentRow() : -1;
    const int next = CodeEntryRules::SelectionAfterKey(selected, count, down);
    if (next != selected)
        StockList->setCurrentRow(next);
}

void TMainForm::takeSuggestion()
{
    StockListListBoxClick();
}

void TMainForm::showWarning(const QString &text)
{
    Msg.warning(text);
}

bool TMainForm::marketPageVisible(bool hongKong) const
{
    return (hongKong ? ggpage : QuotaPage)->isVisible();
}
