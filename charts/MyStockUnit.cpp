#include "MyStockUnit.h"
#include "desktop/WindowOwners.h"

#include "platform/Gbk.h"
#include "desktop/MessageBox.h"
#include "desktop/PngImgList2.h"
#include "desktop/WholeCells.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "service/myFun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

QList<TMyStockRec> MyStocks;
QPointer<TMyStockForm> MyStockForm;

namespace {

// A stock of the list is known by its code: six digits, as the window lets the user add.
bool isStockCode(QStringView code)
{
    if (code.size() != TMyStockRec::CodeBytes)
        return false;
    return std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QWidget *messageOwner()
{
    return mainFormWidget();
}

} // namespace

TMyStockForm::TMyStockForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MyStockForm"));
    setWindowTitle(QStringLiteral("我的自选股"));
    setFixedSize(274, 268);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("Panel19"));
    toolBar->setFixedHeight(33);
    auto *tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(4, 2, 4, 2);
    RefreshButton = new QPushButton(QStringLiteral("刷新数据"), toolBar);
    RefreshButton->setObjectName(QStringLiteral("RefreshButton"));
    RefreshButton->hide();
    connect(RefreshButton, &QPushButton::clicked, this, &TMyStockForm::RefreshButtonClick);
    RefreshListButton = new QPushButton(QStringLiteral("刷新列表"), toolBar);
    RefreshListButton->setObjectName(QStringLiteral("RefreshListButton"));
    RefreshListButton->hide();
    connect(RefreshListButton, &QPushButton::clicked, this, &TMyStockForm::RefreshListButtonClick);
    tools->addStretch(1);
    bsSkinSpeedButton1 = new QToolButton(toolBar);
    bsSkinSpeedButton1->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    bsSkinSpeedButton1->setText(QStringLiteral(" 添加"));
    bsSkinSpeedButton1->setAutoRaise(true);
    bsSkinSpeedButton1->setIcon(PngImgList2::picture(PngImgList2::AddImage));
    connect(bsSkinSpeedButton1, &QToolButton::clicked, this, &TMyStockForm::bsSkinSpeedButton1Click);
    tools->addWidget(bsSkinSpeedButton1);
    bsSkinSpeedButton2 = new QToolButton(toolBar);
    bsSkinSpeedButton2->setObjectName(QStringLiteral("bsSkinSpeedButton2"));
    bsSkinSpeedButton2->setText(QStringLiteral("  删除"));
    bsSkinSpeedButton2->setAutoRaise(true);
    bsSkinSpeedButton2->setIcon(PngImgList2::picture(PngImgList2::RemoveImage));
    connect(bsSkinSpeedButton2, &QToolButton::clicked, this, &TMyStockForm::bsSkinSpeedButton2Click);
    tools->addWidget(bsSkinSpeedButton2);
    for (QToolButton *button : {bsSkinSpeedButton1, bsSkinSpeedButton2}) {
        button->setIconSize(QSize(PngImgList2::Side, PngImgList2::Side));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    layout->addWidget(toolBar);

    MyStockListview = new QTreeWidget(this);
    MyStockListview->setObjectName(QStringLiteral("MyStockListview"));
    MyStockListview->setHeaderLabels({QStringLiteral("股票代码"), QStringLiteral("股票名称"), QStringLiteral("加入日期")});
    MyStockListview->setColumnWidth(0, 80);
    MyStockListview->setColumnWidth(1, 80);
    MyStockListview->setColumnWidth(2, 100);
    WholeCells::fitColumns(MyStockListview, {{0, WholeCells::ShortCodes}, {2, WholeCells::Dates}});
    MyStockListview->header()->setSectionResizeMode(QHeaderView::Fixed);
    MyStockListview->setRootIsDecorated(false);
    MyStockListview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MyStockListview->setSelectionBehavior(QAbstractItemView::SelectRows);
    MyStockListview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(MyStockListview, 1);

    aInputbox = new QInputDialog(this);
    aInputbox->setObjectName(QStringLiteral("aInputbox"));
    aInputbox->setWindowTitle(QStringLiteral("自选股"));
    aInputbox->setLabelText(QStringLiteral("请输入股票代码"));
    aInputbox->setOkButtonText(QStringLiteral("确定"));
    aInputbox->setCancelButtonText(QStringLiteral("取消"));
}

bool ReadMyStocks(const QString &reply, QList<TMyStockRec> &records)
{
    records.clear();
    // Read as views, so that lines passed over cost no copies.
    QList<QStringView> lines;
    SplitTextViews(u"\r", reply, lines);
    if (lines.isEmpty() || IsStatus(lines.first().toString(), QStringLiteral("FAIL")))
        return false;
    QList<QStringView> fields;
    for (const QStringView line : std::as_const(lines)) {
        if (records.size() >= TMyStockRec::MaxStocks)
            break;
        // A line that is no stock (an entry the service holds for a code the window would not
        // take) is passed over: the stocks around it stay listed, and the user can still
        // delete them.
        fields.clear();
        SplitTextViews(u"|", line, fields, 3);
        if (fields.size() < 3 || !isStockCode(fields.at(0)))
            continue;
        records.append({fields.at(0).toString(), Gbk::leftBytes(fields.at(1).toString(), TMyStockRec::NameBytes),
                        Gbk::leftBytes(fields.at(2).toString(), TMyStockRec::AddDateBytes)});
    }
    // An answer without a single stock is no list: the caller keeps the one it has.
    return !records.isEmpty();
}

void TMyStockForm::RefreshButtonClick()
{
    // A failed fetch gives an empty reply, which changes nothing and shows nothing.
    const QString reply = CallSoap(QStringLiteral("getmystockcode"), {UserInfo.UserName, UserInfo.Password});
    QList<TMyStockRec> records;
    if (ReadMyStocks(reply, records))
        MyStocks = records;
}

void TMyStockForm::RefreshListButtonClick()
{
    MyStockListview->clear();
    for (const TMyStockRec &record : std::as_const(MyStocks))
        new QTreeWidgetItem(MyStockListview, {record.Code, record.Name, record.AddDate});
}

void TMyStockForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list is fetched once the window shows and runs its own loop: a close during the
    // fetch then ends the window, whereas a close inside the show would leave exec() waiting
    // behind a hidden window.
    if (MyStockListview->topLevelItemCount() == 0 && !m_fetchQueued) {
        m_fetchQueued = true;
        QMetaObject::invokeMethod(this, &TMyStockForm::fetchShownList, Qt::QueuedConnection);
    }
}

void TMyStockForm::fetchShownList()
{
    m_fetchQueued = false;
    if (!isVisible() || MyStockListview->topLevelItemCount() != 0)
        return;
    RefreshButtonClick();
    RefreshListButtonClick();
}

namespace {

// An add or delete answer is a status and a message for the user; nothing after them is read.
constexpr qsizetype StatusReplyLines = 2;

} // namespace

QString TMyStockForm::askCode()
{
    aInputbox->setTextValue(QString());
    return aInputbox->exec() == QDialog::Accepted ? aInputbox->textValue() : QString();
}

void TMyStockForm::bsSkinSpeedButton1Click()
{
    const QString code = askCode().trimmed();
    if (code.isEmpty())
        return;
    if (!TFun::IsInteger(code)) {
        MessageBox::warning(messageOwner(), QStringLiteral("无效的股票代码"));
        return;
    }
    if (!isStockCode(code)) {
        MessageBox::warning(messageOwner(), QStringLiteral("有效的股票代码应为6位数字"));
        return;
    }
    const QString reply = CallSoap(QStringLiteral("addmystockcode"),
                                   {UserInfo.UserName, UserInfo.Password, code, QStringLiteral("add")});
    const QStringList lines = SplitLines(reply, StatusReplyLines);
    if (lines.size() < 2)
        return;
    if (lines.at(0).toLower() == QLatin1String("ok")) {
        MessageBox::information(messageOwner(), lines.at(1));
        RefreshButtonClick();
        RefreshListButtonClick();
    } else {
        MessageBox::warning(messageOwner(), lines.at(1));
    }
}

void TMyStockForm::bsSkinSpeedButton2Click()
{
    const QList<QTreeWidgetItem *> selected = MyStockListview->selectedItems();
    if (selected.size() != 1)
        return;
    // The question and the request let the window take further commands, which may rebuild
    // the view: hold on to the row only through an index that follows it.
    const QPersistentModelIndex row(MyStockListview->indexFromItem(selected.first()));
    const QString code = selected.first()->text(0);
    if (!MessageBox::question(messageOwner(), QStringLiteral("确实要删除此股票吗?")))
        return;
    // A failed request gives an empty reply and ends silently.
    const QString reply = CallSoap(QStringLiteral("addmystockcode"),
                                   {UserInfo.UserName, UserInfo.Password, code, QStringLiteral("delete")});
    const QStringList lines = SplitLines(reply, StatusReplyLines);
    if (lines.size() < 2)
        return;
    if (lines.at(0).toLower() == QLatin1String("ok")) {
        MessageBox::information(messageOwner(), lines.at(1));
        if (row.isValid())
            delete MyStockListview->itemFromIndex(row);
    } else {
        MessageBox::warning(messageOwner(), lines.at(1));
    }
}
