/*
 * Builds the busy window: a fixed-size, top-most dialog centred on the primary screen, with an
 * animated gauge under a centred text. Showing it disables the main window. Closing it stops the
 * animation and enables the main window again. Closing also deletes it.
 */
#include "SoapStatusForm.h"
#include "desktop/WindowOwners.h"

#include "service/ShareUnit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

QPointer<TSoapStatusForm> SoapStatusForm;

TSoapStatusForm::TSoapStatusForm(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SoapStatusForm"));
    // Deleted once closed, so the QPointer SoapStatusForm and any other QPointer to it become null
    // by themselves.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);  // the skin paints its background
    setWindowTitle(QStringLiteral("获取网络数据"));
    setFixedSize(352, 90);

    Procc = new TAnimateGauge(this);
    Procc->setObjectName(QStringLiteral("Procc"));
    Procc->setGeometry(32, 32, 289, 20);
    Procc->setAnimating(true);

    // A busy progress bar draws no text of its own, so the text lies on top of it.
    auto *text = new QLabel(QStringLiteral("正在获取网络数据，请稍候..."), Procc);
    text->setObjectName(QStringLiteral("ProccText"));
    text->setAlignment(Qt::AlignCenter);
    // Clicks on the text fall through to the gauge beneath it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(Procc);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);

    // Runs after setFixedSize, so the centring uses the final 352x90 size.
    centreOnScreen();
}

void TSoapStatusForm::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the window keeps the position Qt gives it.
    if (!screen)
        return;
    // On a 1920x1080 screen at the origin, the centre is (959,539), so the top-left becomes
    // (783,494).
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TSoapStatusForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on every show, so each showing disables the main window again.
    FormShow();
}

void TSoapStatusForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    // Accepting lets the close go on, and WA_DeleteOnClose then deletes the window.
    event->accept();
}

void TSoapStatusForm::FormShow()
{
    // Before login there may be no main window yet, and then nothing is disabled.
    if (QWidget *main = mainFormWidget())
        main->setEnabled(false);
}

void TSoapStatusForm::FormClose()
{
    Procc->setAnimating(false);   // the wait has ended
    // Enables the main window even while an outer busy window remains; HideSoapStatus disables it
    // again in that case.
    if (QWidget *main = mainFormWidget())
        main->setEnabled(true);
}
