#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QInputDialog;
class QPushButton;
class QToolButton;
class QTreeWidget;

// One stock of the user's own list, each text cut to its capacity in code page 936 bytes
// (at whole characters).
struct TMyStockRec
{
    static constexpr int CodeBytes = 6;
    static constexpr int NameBytes = 8;
    static constexpr int AddDateBytes = 10;
    // The most stocks a list holds; the lines of an answer beyond them are not read.
    static constexpr int MaxStocks = 1000;

    QString Code;      // without market prefix
    QString Name;
    QString AddDate;   // as the service sends it
};

// The client's copy of the user's stock list, from the last fetch that got a usable answer.
extern QList<TMyStockRec> MyStocks;

// The records of a "getmystockcode" answer, one a line of code, name and date, at most
// MaxStocks of them. A line that is no stock (fewer than three fields, or a code that is not
// exactly six digits) is skipped. False, with no records, for an empty answer, a refusal
// (status line "FAIL") or an answer without a single stock: the caller keeps the list it has.
bool ReadMyStocks(const QString &reply, QList<TMyStockRec> &records);

// The my-stocks window: created at start-up, kept for the run and shown modally whenever
// asked. Its fetch is also how the main window gets the list.
class TMyStockForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMyStockForm(QWidget *owner = nullptr);

    void RefreshButtonClick();       // fetch into MyStocks; the view is not touched
    void RefreshListButtonClick();   // refill the view from MyStocks
    void bsSkinSpeedButton1Click();  // "添加": asks for a code and adds it
    void bsSkinSpeedButton2Click();  // "删除": deletes the selected stock

    QPushButton *RefreshButton = nullptr;
    QPushButton *RefreshListButton = nullptr;
    QToolButton *bsSkinSpeedButton1 = nullptr;
    QToolButton *bsSkinSpeedButton2 = nullptr;
    QTreeWidget *MyStockListview = nullptr;
    QInputDialog *aInputbox = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString askCode();
    void fetchShownList();

    bool m_fetchQueued = false;
};

// Owned by the main window; cleared when that window and its children go.
extern QPointer<TMyStockForm> MyStockForm;
