/*
 * Builds the fixed-size account dialog with five caption and value rows. Each time the program
 * shows it, the dialog centres on the visible main window and refills the values from UserInfo. A
 * show that comes from the window system, such as restoring from minimised, changes nothing.
 */
#include "userinfounit.h"
#include "desktop/WindowOwners.h"

#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"

#include "platform/ShortDate.h"

#include <QLabel>
#include <QLocale>
#include <QShowEvent>

QPointer<TfrmUserinfo> frmUserinfo;

namespace {

// The grade is the service's text: a label shows no more of it than a line can hold.
constexpr qsizetype MaxLabelLength = 255;

} // namespace

TfrmUserinfo::TfrmUserinfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("用户信息"));
    setFixedSize(352, 181);
    const QStringList captions{QStringLiteral("用户:"), QStringLiteral("用户等级:"), QStringLiteral("用户金币数:"),
                               QStringLiteral("过期时间:"), QStringLiteral("剩余天数:")};
    const QStringList names{QStringLiteral("LabUserName"), QStringLiteral("LabGrade"), QStringLiteral("LabMoney"),
                            QStringLiteral("LabEndTime"), QStringLiteral("LabEndDays")};
    // The addresses of the five members, in the same order as captions and names, so that the loop
    // sets each field.
    QLabel **values[] = {&LabUserName, &LabGrade, &LabMoney, &LabEndTime, &LabEndDays};
    for (int i = 0; i < 5; ++i) {
        auto *caption = new QLabel(captions.at(i), this);
        // Rows sit 31 px apart, so the fifth row spans y 140 to 164, inside the height of 181.
        caption->setGeometry(20, 16 + i * 31, 100, 24);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *value = new QLabel(this);
        value->setObjectName(names.at(i));
        value->setTextFormat(Qt::PlainText);   // the service's texts, never markup
        value->setGeometry(128, 16 + i * 31, 200, 24);
        value->setFrameShape(QFrame::StyledPanel);
        value->setFrameShadow(QFrame::Sunken);
        *values[i] = value;
    }
}

QString TfrmUserinfo::MoneyText(double money)
{
    // Uses the C locale, so the decimal point is always "." with no grouping, up to 15 significant
    // digits and no trailing zeros: 12.5 gives "12.5" and 1280 gives "1280"; 1e20 gives "1e+20".
    return QLocale::c().toString(money, 'g', 15);
}

void TfrmUserinfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring from minimised, keeps the position and texts already
    // set.
    if (event->spontaneous())
        return;
    if (QWidget *mainForm = mainFormWidget(); mainForm && mainForm->isVisible())
        move(mainForm->geometry().center() - rect().center());
    FormShow();
}

void TfrmUserinfo::FormShow()
{
    LabUserName->setText(UserInfo.UserName);
    LabGrade->setText(BoundedText(UserInfo.Grade, MaxLabelLength));
    LabMoney->setText(MoneyText(UserInfo.Money));
    // An invalid end time leaves the label empty instead of showing a date.
    LabEndTime->setText(UserInfo.EndTime.isValid() ? ShortDate::dateToStr(UserInfo.EndTime.date()) : QString());
    LabEndDays->setText(QString::number(UserInfo.EndDays));
}
