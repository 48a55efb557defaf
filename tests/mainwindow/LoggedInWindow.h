#pragma once
// The real main window after a real login against the demo service, its program folder laid
// out as an installed one (the quote cache's folder included) and the client's clock fixed at
// the demo's moment; message boxes take their answers in advance.

#include "desktop/FontMapping.h"
#include "mainwindow/MainUnit.h"
#include "platform/Clock.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

#include <functional>
#include <memory>

struct LoggedInWindow
{
    std::unique_ptr<DemoService> demo;
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<MessageBoxAnswers> answers;
    std::unique_ptr<TMainForm> form;

    // A Wednesday a week or more back, at 14:40: both markets trade, and the report sample
    // covers the day.
    static QDateTime tradingAfternoon()
    {
        QDate day = QDate::currentDate().addDays(-7);
        while (day.dayOfWeek() != Qt::Wednesday)
            day = day.addDays(-1);
        return QDateTime(day, QTime(14, 40));
    }

    // False when the demo did not start, the login failed or the window did not show.
    // beforeLogin may set the demo up for the login (false: it failed).
    bool start(const QDateTime &now, const std::function<bool(DemoService &)> &beforeLogin = {})
    {
        FontMapping::install();   // as the client's start does
        ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
        Clock::setFixed(now);
        demo = std::make_unique<DemoService>(QStringList{QStringLiteral("--now"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm"))});
        if (!demo->isRunning())
            return false;
        folder = std::make_unique<TempProgramFolder>(demo->baseUrl());
        folder->writeFile(QStringLiteral("ver.dll"), "[ver]\r\nver=1.0\r\n");
        if (!QDir().mkpath(folder->file(QStringLiteral("Data/kdata"))))
            return false;
        answers = std::make_unique<MessageBoxAnswers>();
        if (beforeLogin && !beforeLogin(*demo))
            return false;

        // The login dialog fetches the demo's full code tables.
        form = std::make_unique<TMainForm>();
        LoginDriver driver(LoginDriver::demoUser(), LoginDriver::demoPassword());
        form->resize(1200, 800);
        form->show();
        return LoggedIn && QTest::qWaitForWindowExposed(form.get());
    }

    void stop()
    {
        UserInfo = TUserInfo();   // no exit question
        form.reset();
        Clock::reset();
    }
};
