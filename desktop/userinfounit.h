#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

// The account window: shows the logged-in user's record.
class TfrmUserinfo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUserinfo(QWidget *parent = nullptr);

    // The coins as the shortest general number text ("12.5", "1280").
    static QString MoneyText(double money);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    QLabel *LabUserName = nullptr;
    QLabel *LabGrade = nullptr;
    QLabel *LabMoney = nullptr;
    QLabel *LabEndTime = nullptr;
    QLabel *LabEndDays = nullptr;
};

extern QPointer<TfrmUserinfo> frmUserinfo;
