#pragma once

// The Hong Kong chart window: the chart window with the Hong Kong market description, plus
// what only this window has: page switches that also show the trade list, a code box of its
// own with its search rule and keys, one company-file link and a notice.

#include "charts/DrawStockUnit.h"

class QLineEdit;
class QPushButton;

class TDrawHKStockForm : public TDrawStockForm
{
    Q_OBJECT
public:
    explicit TDrawHKStockForm(QWidget *parent = nullptr);
    ~TDrawHKStockForm() override;

    // The page switches: the day page hides the trade list, the minute page shows it.
    void KShowClick() override;
    void TkShowClick() override;

    // The code box.
    void CodeInputChange();
    void CodeInputEnter();
    // Runs for every key of the box; the chart keys go on to FormKeyDown while the
    // suggestion list is hidden.
    void CodeInputKeyDown(int key, Qt::KeyboardModifiers shift);
    // Opens the stock named in the code box.
    void GoHQClick();

    QLabel *Label3 = nullptr;       // "查看个股档案"
    QLabel *Label2 = nullptr;       // the notice
    QLabel *Label1 = nullptr;       // "输入港股代码"
    QLineEdit *CodeInput = nullptr;
    QPushButton *GoHQ = nullptr;    // hidden; the main window clicks it through GoHQClick
    QWidget *Panel5 = nullptr;      // the black line along the bottom

protected:
    QString CompanyFilePath(int tag) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateHongKongComponents();
    void ShowTradeList(bool shown);
};

// The one Hong Kong chart window, once the main window has created it.
extern TDrawHKStockForm *DrawHKStockForm;
