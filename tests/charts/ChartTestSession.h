#pragma once
// The set-up the chart suites share: a demo service whose market stands at one moment, a
// program folder with a quote cache that points at it, and the client's clock, login and
// chart host set to match.

#include "charts/ChartHost.h"
#include "desktop/FontMapping.h"
#include "platform/Clock.h"
#include "platform/ShortDate.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>

#include <memory>

struct ChartTestSession
{
    std::unique_ptr<DemoService> demo;
    std::unique_ptr<TempProgramFolder> folder;

    // False when the demo service did not start or the cache folder could not be made.
    bool start(const QDateTime &now, IChartHost *host)
    {
        FontMapping::install();   // as the client's start does
        demo = std::make_unique<DemoService>(QStringList{QStringLiteral("--now"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
        if (!demo->isRunning())
            return false;
        folder = std::make_unique<TempProgramFolder>(demo->baseUrl());
        if (!QDir().mkpath(folder->file(QStringLiteral("Data/kdata"))))
            return false;
        ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
        Clock::setFixed(now);
        UserInfo.UserName = QStringLiteral("demo");
        UserInfo.Password = QStringLiteral("stock888");
        setChartHost(host);
        return true;
    }
};
