#pragma once

#include "AnimateGauge.h"

#include <QPointer>
#include <QWidget>

// The small busy window shown around a request the user waits for: an endless progress
// animation with its text. While it is shown the main window is disabled.
class TSoapStatusForm : public QWidget
{
public:
    explicit TSoapStatusForm(QWidget *owner = nullptr);

    TAnimateGauge *Procc = nullptr;

protected:
    void showEvent(QShowEvent *event) override;   // FormShow
    void closeEvent(QCloseEvent *event) override; // FormClose

private:
    void FormShow();
    void FormClose();
    void centreOnScreen();
};

// The busy window currently shown (the newest), or none.
extern QPointer<TSoapStatusForm> SoapStatusForm;
