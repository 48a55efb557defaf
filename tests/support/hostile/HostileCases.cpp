#include "HostileCases.h"

#include "charts/DataFile.h"
#include "charts/DayData.h"
#include "charts/DrawStockUnit.h"
#include "charts/MyStockUnit.h"
#include "charts/QuoteRows.h"
#include "charts/RatingChart.h"
#include "desktop/ChpwdUnit.h"
#include "desktop/LoginForm.h"
#include "desktop/userinfounit.h"
#include "mainwindow/IndexReportPage.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportActions.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportRows.h"
#include "mainwindow/WhatBuyPage.h"
#include "mainwindow/descriptUnit.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Gbk.h"
#include "service/CodeTable.h"
#include "service/ShareUnit.h"
#include "service/ServiceHost.h"
#include "service/StringZip.h"
#include "service/ReplyText.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"
#include "support/LoginDriver.h"
#include "support/PackedRepeat.h"
#include "support/ReportAnswers.h"
#include "support/ShellRecorder.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStackedWidget>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Just under the reply buffer of 2,048,000 bytes: about the most a reply may hold.
constexpr qsizetype InCap = 2'040'000;
constexpr qsizetype Mb20 = 20'000'000;

// The rows of a list as the user sees them.
void readList(const QTreeWidget *list, HostileSeen &seen)
{
    seen.rows = list->topLevelItemCount();
    for (int i = 0; i < seen.rows; ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        for (int column = 0; column < list->columnCount(); ++column) {
            if (!list->isColumnHidden(column))
                seen.longestText = std::max(seen.longestText, row->text(column).size());
        }
    }
    seen.firstText = seen.rows > 0 ? list->topLevelItem(0)->text(0) : QString();
    for (int i = 0; i < seen.rows; ++i)
        seen.firstCells.append(list->topLevelItem(i)->text(0));
}

QString repeated(const QString &unit, qsizetype bytes)
{
    return unit.repeated(std::max<qsizetype>(1, bytes / unit.toUtf8().size()));
}

// Acts in a modal window while its own loop runs: the step is tried every 10 ms until it says
// it is done.
class WhileModal
{
public:
    explicit WhileModal(std::function<bool()> step)
        : m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start(10);
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};

void selectFirstRow(QTreeWidget *list)
{
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
}

// The files under a folder of the program folder (none when it is empty): which are there, and
// the bytes of those watched. What the action did to them is what changed between the two looks.
class FolderWatch
{
public:
    explicit FolderWatch(const QString &under, const QStringList &watched = {})
        : m_under(under)
        , m_watched(watched)
        , m_before(look())
    {
    }

    QStringList changes() const
    {
        const QMap<QString, QByteArray> after = look();
        QStringList changed;
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
            if (after.value(it.key(), "gone") != it.value())
                changed.append(it.key());
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!m_before.contains(it.key()))
                changed.append(it.key());
        }
        return changed;
    }

private:
    QMap<QString, QByteArray> look() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(AppPath + m_under, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (!m_under.isEmpty() && it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(AppPath).relativeFilePath(path), QByteArray());
        }
        for (const QString &name : m_watched) {
            QFile file(AppPath + name);
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }

    QString m_under;
    QStringList m_watched;
    QMap<QString, QByteArray> m_before;
};

QStringList startedBy(const ShellRecorder &shell)
{
    QStringList started;
    for (const ShellRecorder::Start &start : shell.started())
        started.append(start.program);
    for (const QUrl &url : shell.opened())
        started.append(url.toString());
    return started;
}

const QString Stock = QStringLiteral("SH600000");
const QString DayFile = QStringLiteral("Data/kdata/SH600000.day");
const QString TikFile = QStringLiteral("Data/kdata/SH600000.tik");

int quoteRequests(const QString &operation)
{
    return DemoService::callCountAt(serviceUrl(QString()), operation);
}

// Opens the stock on the diagnosis page, as choosing its code there does.
TDrawStockForm *openStock(TMainForm &form, const QString &code)
{
    DiagStockCode = code;
    form.StockHelpProcc();
    return DrawStockForm;
}

QString dateOf(double dayNumber)
{
    return DayNumber::toDate(dayNumber).toString(Qt::ISODate);
}

// The day chart of SH600000 as the user sees it after opening it: its days, the newest date,
// and whether its cache file changed.
void readDays(const TDrawStockForm *chart, HostileSeen &seen)
{
    if (!chart || chart->State().FCode != Stock || !chart->State().FData)
        return;
    const IDataFile &data = *chart->State().FData;
    seen.rows = chart->State().Count();
    if (const auto *newest = static_cast<const TDayData *>(data.GetRecord(data.GetCount() - 1)))
        seen.firstText = dateOf(newest->Date);
}

QByteArray readFile(const QString &name)
{
    QFile file(AppPath + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(AppPath + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// --- drivers ---------------------------------------------------------------------------------

const HostileDriver ReportList{
    QStringLiteral("report list"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();   // 最新报告
        readList(form.Reports->ContentList, seen);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the newest reports list no row");
    }};

// The newest reports, then the pager as the user sees it: its caption and page, and how much
// wider the main window became, or must become once it lays out the caption (the layout
// follows in later events).
const HostileDriver ReportPager{
    QStringLiteral("report pager"),
    [](TMainForm &form, HostileSeen &seen) {
        const int width = form.width();
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();   // 最新报告
        seen.rows = form.Reports->ContentList->topLevelItemCount();
        seen.firstText = form.Reports->CurrPageCaption->text();
        seen.firstCells = {form.Reports->PageList->currentText()};
        seen.longestText = std::max(seen.firstText.size(), seen.firstCells.first().size());
        seen.widthGrowth = std::max(form.width(), form.Reports->CurrPageCaption->minimumSizeHint().width()) - width;
    },
    [](const HostileSeen &seen) {
        static const QRegularExpression numbers(QStringLiteral("^\\d+/\\d+$"));
        return seen.rows > 0 && numbers.match(seen.firstText).hasMatch() && seen.widthGrowth <= 0
            ? QString()
            : QStringLiteral("rows %1, caption %2, window %3 px wider").arg(seen.rows).arg(seen.firstText.left(40)).arg(seen.widthGrowth);
    }};

const HostileDriver RankingList{
    QStringLiteral("ranking list"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("N30"))->trigger();
        readList(form.WhatBuy->SBList[0], seen);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the ranking lists no stock");
    }};

const HostileDriver MyStockList{
    QStringLiteral("my stocks"),
    [](TMainForm &form, HostileSeen &seen) {
        if (!MyStockForm)
            MyStockForm = new TMyStockForm(&form);
        MyStockForm->RefreshButtonClick();
        MyStockForm->RefreshListButtonClick();
        readList(MyStockForm->MyStockListview, seen);
    },
    [](const HostileSeen &seen) {
        return seen.firstCells.contains(QStringLiteral("600000")) ? QString()
                                                                  : QStringLiteral("the demo's stocks are not listed");
    }};

// Opens the first report of the newest list as far as its content reply.
const HostileDriver ReportAccess{
    QStringLiteral("report access"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        const QTreeWidget *list = form.Reports->ContentList;
        if (list->topLevelItemCount() == 0)
            return;
        QTreeWidgetItem *row = list->topLevelItem(0);
        QStringList answer;
        FetchArticleContent(ReportRows::id(row), answer);
        seen.firstText = answer.value(0);
    },
    [](const HostileSeen &seen) {
        return seen.firstText == QLatin1String("OK") ? QString()
                                                      : QStringLiteral("the report's content was not read: ") + seen.firstText;
    }};

// A second login through the real dialog, once its update check has let the button be used.
const HostileDriver Login{
    QStringLiteral("login"),
    [](TMainForm &form, HostileSeen &seen) {
        TLoginForm dialog(&form);
        dialog.show();
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("LoginButton"));
        waitUntil([button] { return button->isEnabled(); }, 20000);
        dialog.findChild<QLineEdit *>(QStringLiteral("UserName"))->setText(LoginDriver::demoUser());
        dialog.findChild<QLineEdit *>(QStringLiteral("Passwd"))->setText(LoginDriver::demoPassword());
        button->click();
        seen.rows = dialog.result() == QDialog::Accepted ? 1 : 0;
        dialog.close();
    },
    [](const HostileSeen &seen) { return seen.rows == 1 ? QString() : QStringLiteral("the login did not succeed"); }};

const HostileDriver RatingCounts{
    QStringLiteral("rating counts"),
    [](TMainForm &form, HostileSeen &seen) {
        DiagStockCode = QStringLiteral("SH600000");
        form.StockHelpProcc();
        if (DrawStockForm) {
            seen.firstText = DrawStockForm->rpchart->Title();
            seen.longestText = seen.firstText.size();
        }
    },
    [](const HostileSeen &seen) {
        return seen.firstText.startsWith(QStringLiteral("买入:")) ? QString()
                                                                   : QStringLiteral("no rating title: ") + seen.firstText;
    }};

// The update check of a new login dialog, up to the moment its login button can be used; the
// programs it started are recorded, not run.
const HostileDriver VersionCheck{
    QStringLiteral("version check"),
    [](TMainForm &form, HostileSeen &seen) {
        const ShellRecorder shell;
        TLoginForm dialog(&form);
        dialog.show();
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("LoginButton"));
        waitUntil([button] { return button->isEnabled(); }, 20000);
        seen.rows = shell.started().size();
        for (const ShellRecorder::Start &start : shell.started())
            seen.firstCells.append(start.program);
        dialog.close();
    },
    [](const HostileSeen &seen) {
        return seen.rows == 0 ? QString() : QStringLiteral("the updater started on the installed version");
    }};

// The account refresh, then the account window: its five value labels.
const HostileDriver Account{
    QStringLiteral("account"),
    [](TMainForm &form, HostileSeen &seen) {
        form.UserinfotimerTimer();
        TfrmUserinfo window(&form);
        window.show();
        for (const char *name : {"LabUserName", "LabGrade", "LabMoney", "LabEndTime", "LabEndDays"}) {
            const QString text = window.findChild<QLabel *>(QLatin1String(name))->text();
            seen.firstCells.append(text);
            seen.longestText = std::max(seen.longestText, text.size());
        }
        seen.firstText = seen.firstCells.value(1);
        window.close();
    },
    [](const HostileSeen &seen) {
        return !seen.firstText.isEmpty() && seen.longestText <= 40 ? QString()
                                                                    : QStringLiteral("no sane grade: ") + seen.firstText.left(40);
    }};

// The summary window of the newest list's first report: the text its page shows.
const HostileDriver ReportSummary{
    QStringLiteral("report summary"),
    [](TMainForm &form, HostileSeen &seen) {
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        QTreeWidget *list = form.Reports->ContentList;
        if (list->topLevelItemCount() == 0)
            return;
        selectFirstRow(list);
        bool asking = false;
        QDeadlineTimer deadline(20000);
        const WhileModal reader([&] {
            TdescriptForm *window = descriptForm;
            if (!window || !window->isVisible() || asking)
                return false;
            if (deadline.hasExpired()) {
                window->close();
                return true;
            }
            QWebEnginePage *page = window->content->page();
            if (page->isLoading() || page->url().scheme() != QLatin1String("tessival-summary"))
                return false;
            asking = true;
            page->toPlainText([&seen, &asking, window = QPointer<TdescriptForm>(window)](const QString &text) {
                asking = false;
                if (text.isEmpty() || !window)
                    return;
                seen.rows = 1;
                seen.longestText = text.size();
                seen.firstText = text.left(40);
                window->close();
            });
            return false;
        });
        showScrib(list);
    },
    [](const HostileSeen &seen) {
        return seen.rows == 1 ? QString() : QStringLiteral("no summary shown");
    }};

// A change of the forecast page's date: its report list.
const HostileDriver IndexForecast{
    QStringLiteral("index forecast"),
    [](TMainForm &form, HostileSeen &seen) {
        form.IndexReport->DpDateChange();
        readList(form.IndexReport->DpList, seen);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the forecast lists no report");
    }};

// Adds a stock through the my-stocks window's input box.
const HostileDriver AddMyStock{
    QStringLiteral("add to my stocks"),
    [](TMainForm &form, HostileSeen &) {
        if (!MyStockForm)
            MyStockForm = new TMyStockForm(&form);
        const WhileModal typist([] {
            QInputDialog *box = MyStockForm->aInputbox;
            if (!box->isVisible())
                return false;
            box->setTextValue(QStringLiteral("600036"));
            box->accept();
            return true;
        });
        MyStockForm->bsSkinSpeedButton1Click();
    },
    [](const HostileSeen &seen) {
        return seen.messages.size() == 1 ? QString() : QStringLiteral("the service's answer was not shown");
    }};

// Changes the password to itself through the password dialog.
const HostileDriver PasswordChange{
    QStringLiteral("password change"),
    [](TMainForm &form, HostileSeen &seen) {
        TfrmChpwd dialog(&form);
        for (const char *name : {"OldPass", "NewPass", "NewPass2"})
            dialog.findChild<QLineEdit *>(QLatin1String(name))->setText(LoginDriver::demoPassword());
        dialog.findChild<QPushButton *>(QStringLiteral("bsSkinButton1"))->click();
        seen.rows = dialog.result() == QDialog::Accepted ? 1 : 0;
    },
    [](const HostileSeen &seen) {
        return seen.rows == 1 && seen.messages.size() == 1 ? QString() : QStringLiteral("the password was not changed");
    }};

// The newest list's first pdf report (or its first report) through 下载 of its popup menu, with "download/" emptied
// first; the programs it would start are recorded, not run.
const HostileDriver ReportDownload{
    QStringLiteral("report download"),
    [](TMainForm &form, HostileSeen &seen) {
        QDir(AppPath + QStringLiteral("download")).removeRecursively();
        QDir().mkpath(AppPath + QStringLiteral("download"));
        form.command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        QTreeWidget *list = form.Reports->ContentList;
        seen.rows = list->topLevelItemCount();
        if (seen.rows == 0)
            return;
        const FolderWatch downloads(QStringLiteral("download"));
        const ShellRecorder shell;
        selectFirstRow(list);
        // The first report of a file, where the list has one.
        for (int i = 0; i < seen.rows; ++i) {
            if (ReportRows::type(list->topLevelItem(i)) == QLatin1String("pdf")) {
                list->clearSelection();
                list->topLevelItem(i)->setSelected(true);
                break;
            }
        }
        list->findChild<QAction *>(QStringLiteral("N2"))->trigger();
        seen.files = downloads.changes();
        seen.started = startedBy(shell);
    },
    [](const HostileSeen &seen) {
        return seen.files.size() == 1 && seen.started.size() == 1
            ? QString()
            : QStringLiteral("the report was not downloaded and viewed: %1").arg(seen.files.join(u','));
    }};

const QString CodeTableFile = QStringLiteral("codetable.dat");

// Makes the code-table file old enough for the next login to fetch it again.
void makeCodeTableDue()
{
    QFile table(AppPath + CodeTableFile);
    if (table.open(QIODevice::ReadWrite))
        table.setFileTime(Clock::now().addSecs(-3 * 3600), QFileDevice::FileModificationTime);
}

// A login through the dialog once "codetable.dat" is old enough to be fetched again; then the
// table is loaded from the file as the next start of the client does.
const HostileDriver CodeTableLogin{
    QStringLiteral("login fetching the code table"),
    [](TMainForm &form, HostileSeen &seen) {
        makeCodeTableDue();
        const qsizetype rows = CodeTable.size();
        const FolderWatch watch({}, {CodeTableFile});
        Login.run(form, seen);
        seen.files = watch.changes();
        if (!LoadCodeTable() || CodeTable.size() != rows)
            seen.files.append(QStringLiteral("the loaded table: %1 rows, %2 before").arg(CodeTable.size()).arg(rows));
    },
    [](const HostileSeen &seen) {
        return seen.rows == 1 && seen.files.isEmpty() ? QString()
                                                      : QStringLiteral("changed: ") + seen.files.join(u',');
    }};

// The code of the stock in the steering table below: as a file name it would lead out of the
// cache folder, two levels up.
const QString SteeringCode = QStringLiteral("../../zz");

// The quote requests of a stock, each with SH600000's parameters.
const QList<std::pair<QString, QStringList>> QuoteRequests{
    {QStringLiteral("getquotazip"), {QStringLiteral("HQ0"), Stock}},
    {QStringLiteral("getkquotazip"), {QStringLiteral("HQFQ"), Stock, QStringLiteral("0")}},
    {QStringLiteral("getquotazipbyindex"), {QStringLiteral("HQMB"), Stock, QStringLiteral("0")}}};

// The demo answers every quote request as it does SH600000's while the object lives, since it
// knows no stock of such a code.
class QuotesOfStock
{
public:
    QuotesOfStock()
    {
        const QStringList account{LoginDriver::demoUser(), LoginDriver::demoPassword()};
        for (const auto &[operation, parameters] : QuoteRequests)
            DemoService::setOverrideAt(serviceUrl(QString()), operation, CallSoap(operation, account + parameters));
    }
    ~QuotesOfStock()
    {
        for (const auto &request : QuoteRequests)
            DemoService::setOverrideAt(serviceUrl(QString()), request.first, QString());
    }
    QuotesOfStock(const QuotesOfStock &) = delete;
    QuotesOfStock &operator=(const QuotesOfStock &) = delete;
};

// The files named zz.* beside the program folder, with their sizes and times: the folder around
// it is shared, so only the names a steering code leads to count.
QStringList besideProgramFolder()
{
    QStringList files;
    const QDir outside(AppPath + QStringLiteral(".."));
    for (const QFileInfo &file : outside.entryInfoList({QStringLiteral("zz.*")}, QDir::Files | QDir::Hidden))
        files.append(QStringLiteral("../%1 %2 %3")
                         .arg(file.fileName())
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch()));
    return files;
}

// A login that fetches the code table, the table then loaded as the next start of the client
// does, and the stock of its steering code opened on the diagnosis page with its minute chart
// shown once: the days it shows, its name, and the files added or removed in the program folder
// outside "Data/kdata/" or named zz.* beside it. The table held before is put back afterwards.
const HostileDriver SteeringCodeOpened{
    QStringLiteral("login fetching the code table, then its stock of a steering code opened"),
    [](TMainForm &form, HostileSeen &seen) {
        const QByteArray table = readFile(CodeTableFile);
        makeCodeTableDue();
        const QuotesOfStock quotes;
        const FolderWatch folder(QStringLiteral("."));
        const QStringList beside = besideProgramFolder();
        Login.run(form, seen);
        seen.rows = 0;   // the days shown, not the login
        LoadCodeTable();
        for (const TCodeRecord &record : std::as_const(CodeTable))
            seen.firstCells.append(record.code);
        if (seen.firstCells.contains(SteeringCode)) {
            TDrawStockForm *chart = openStock(form, QStringLiteral("600999"));
            if (chart && chart->State().FCode == SteeringCode) {
                seen.rows = chart->State().Count();
                seen.firstText = chart->StockNameText->text();
                chart->TkShowClick();
                chart->KShowClick();
            }
        }
        for (const QString &file : folder.changes()) {
            if (!file.startsWith(QStringLiteral("Data/kdata/")))
                seen.files.append(file);
        }
        if (besideProgramFolder() != beside)
            seen.files.append(QStringLiteral("../zz.*"));
        writeFile(CodeTableFile, table);
        LoadCodeTable();
    },
    [](const HostileSeen &seen) {
        return seen.firstCells.contains(Stock) && seen.files.isEmpty()
            ? QString()
            : QStringLiteral("the demo's table was not taken, or files changed: ") + seen.files.join(u',');
    }};

// Opens SH600000 on the diagnosis page for the first time, without a day file: its day chart.
// (With a file held, a reply from the first record contradicts it before its dates are read.)
const HostileDriver DayChart{
    QStringLiteral("day chart"),
    [](TMainForm &form, HostileSeen &seen) {
        QFile::remove(AppPath + DayFile);
        const FolderWatch cache({}, {DayFile});
        const int before = quoteRequests(QStringLiteral("getkquotazip"));
        const TDrawStockForm *chart = openStock(form, QStringLiteral("600000"));
        seen.requests = quoteRequests(QStringLiteral("getkquotazip")) - before;
        seen.files = cache.changes();
        readDays(chart, seen);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the day chart shows no day");
    }};

// Opens SH600000 on the diagnosis page and turns to its minute chart.
const HostileDriver MinuteChart{
    QStringLiteral("minute chart"),
    [](TMainForm &form, HostileSeen &seen) {
        TDrawStockForm *chart = openStock(form, QStringLiteral("600000"));
        if (!chart)
            return;
        const int before = quoteRequests(QStringLiteral("getquotazipbyindex"));
        chart->QuotaPage->setCurrentIndex(1);
        chart->RefreshTimerTimer();
        seen.requests = quoteRequests(QStringLiteral("getquotazipbyindex")) - before;
        const TArrayTikData &ticks = chart->State().FTicks;
        seen.rows = int(ticks.size());
        if (!ticks.isEmpty())
            seen.firstText = dateOf(ticks.last().Time);
        const QByteArray held = readFile(TikFile);
        if (held.size() >= qsizetype(sizeof(TTikData))) {
            TTikData newest;
            std::memcpy(&newest, held.constData() + held.size() - qsizetype(sizeof(TTikData)), sizeof newest);
            seen.firstCells.append(dateOf(newest.Time));
        }
        chart->QuotaPage->setCurrentIndex(0);
    },
    [](const HostileSeen &seen) {
        return seen.rows > 0 ? QString() : QStringLiteral("the minute chart shows no minute");
    }};

// SH600000's day file as the service's history with one edit, then the stock opened afresh.
HostileDriver contradictingCache(const QString &name, std::function<QByteArray(QByteArray)> edit)
{
    return {name,
            [edit](TMainForm &form, HostileSeen &seen) {
                // The service's whole history, as the client stores it.
                QFile::remove(AppPath + DayFile);
                openStock(form, QStringLiteral("600036"));
                openStock(form, QStringLiteral("600000"));
                const QByteArray history = readFile(DayFile);
                seen.serviceDays = int(history.size() / qsizetype(sizeof(TDayData)));
                if (history.isEmpty() || !writeFile(DayFile, edit(history)))
                    return;
                openStock(form, QStringLiteral("600036"));
                const int before = quoteRequests(QStringLiteral("getkquotazip"));
                readDays(openStock(form, QStringLiteral("600000")), seen);
                seen.requests = quoteRequests(QStringLiteral("getkquotazip")) - before;
                if (readFile(DayFile) != history)
                    seen.files.append(DayFile);
            },
            [](const HostileSeen &seen) {
                return seen.rows > 0 && seen.rows == seen.serviceDays && seen.files.isEmpty()
                    ? QString()
                    : QStringLiteral("the day chart does not hold the service's history");
            }};
}

const qsizetype DayBytes = sizeof(TDayData);
const HostileDriver CacheRecordMissing = contradictingCache(
    QStringLiteral("a day cache without its first record"), [](QByteArray bytes) { return bytes.mid(DayBytes); });
const HostileDriver CacheRecordTwice = contradictingCache(
    QStringLiteral("a day cache with its first record twice"),
    [](QByteArray bytes) { return bytes.left(DayBytes) + bytes; });

// --- expectations ------------------------------------------------------------------------------

using Expect = std::function<QString(const HostileSeen &)>;

QString describe(const HostileSeen &seen)
{
    return QStringLiteral("rows %1, longest text %2, messages %3")
        .arg(seen.rows)
        .arg(seen.longestText)
        .arg(seen.messages.size());
}

// The request failed: nothing listed, nothing said.
Expect nothingShown()
{
    return [](const HostileSeen &seen) {
        return seen.rows == 0 && seen.longestText == 0 && seen.messages.isEmpty() ? QString() : describe(seen);
    };
}

Expect rowsAtMost(int rows, qsizetype longest)
{
    return [rows, longest](const HostileSeen &seen) {
        return seen.rows >= 1 && seen.rows <= rows && seen.longestText <= longest ? QString() : describe(seen);
    };
}

// The pager shows the caption, its page as the combo's text, and the window kept its width.
Expect pagerShows(const QString &caption, const QString &page)
{
    return [caption, page](const HostileSeen &seen) {
        return seen.firstText == caption && seen.firstCells == QStringList{page} && seen.widthGrowth <= 0
            ? QString()
            : QStringLiteral("caption %1, page %2, window %3 px wider")
                  .arg(seen.firstText.left(40), seen.firstCells.value(0).left(40))
                  .arg(seen.widthGrowth);
    };
}

Expect rowsExactly(int rows)
{
    return [rows](const HostileSeen &seen) { return seen.rows == rows ? QString() : describe(seen); };
}

// One message box, its text cut.
Expect oneBoundedMessage()
{
    return [](const HostileSeen &seen) {
        return seen.messages.size() == 1 && seen.messages.first().size() <= 1000 ? QString() : describe(seen);
    };
}

Expect noTitle()
{
    return [](const HostileSeen &seen) { return seen.firstText.isEmpty() ? QString() : describe(seen); };
}

Expect noStock(const QString &code)
{
    return [code](const HostileSeen &seen) {
        return seen.firstCells.contains(code) ? QStringLiteral("listed as a stock: ") + code : QString();
    };
}

// The list shows exactly these first cells, in this order.
Expect listedExactly(const QStringList &cells)
{
    return [cells](const HostileSeen &seen) {
        return seen.firstCells == cells ? QString() : QStringLiteral("listed: ") + seen.firstCells.join(u',');
    };
}

// The account window shows the reply's grade cut to a label's bound, and its days.
Expect accountShown(qsizetype longest)
{
    return [longest](const HostileSeen &seen) {
        return seen.firstText.startsWith(u'G') && seen.longestText <= longest
                && seen.firstCells.value(4) == QLatin1String("10")
            ? QString()
            : describe(seen);
    };
}

// The reply was not taken in: the account window shows the grade it had.
Expect accountKept()
{
    return [](const HostileSeen &seen) {
        return !seen.firstText.isEmpty() && seen.firstText != QLatin1String("G") && seen.longestText <= 40
            ? QString()
            : describe(seen);
    };
}

// The updater started once, and the client asked to close.
Expect updaterStarted()
{
    return [](const HostileSeen &seen) {
        return seen.rows == 1 && seen.messages.size() == 1 ? QString() : describe(seen);
    };
}

Expect summaryShown()
{
    return [](const HostileSeen &seen) { return seen.rows == 1 ? QString() : describe(seen); };
}

// Nothing was kept, started or said.
Expect nothingKept()
{
    return [](const HostileSeen &seen) {
        return seen.rows > 0 && seen.files.isEmpty() && seen.started.isEmpty() && seen.messages.isEmpty()
            ? QString()
            : describe(seen) + QStringLiteral(", files ") + seen.files.join(u',') + QStringLiteral(", started ")
                + seen.started.join(u',');
    };
}

// The file was kept but nothing started, and the user was told so.
Expect keptNotStarted()
{
    return [](const HostileSeen &seen) {
        return seen.files.size() == 1 && seen.started.isEmpty() && seen.messages.size() == 1
            ? QString()
            : describe(seen) + QStringLiteral(", started ") + seen.started.join(u',');
    };
}

// The login went on with the table it had, without a word.
Expect tableKept()
{
    return [](const HostileSeen &seen) {
        return seen.rows == 1 && seen.files.isEmpty() && seen.messages.isEmpty()
            ? QString()
            : describe(seen) + QStringLiteral(", changed ") + seen.files.join(u',');
    };
}

// The stock of the steering code shows its name and days, held in memory: no file was added
// outside the cache folder, and nothing was said.
Expect shownFromMemory()
{
    return [](const HostileSeen &seen) {
        return seen.rows > 0 && seen.firstText == SteeringCode + QStringLiteral("【路径代码】") && seen.files.isEmpty()
                && seen.messages.isEmpty()
            ? QString()
            : QStringLiteral("days %1, name %2, changed %3, messages %4")
                  .arg(seen.rows)
                  .arg(seen.firstText, seen.files.join(u','))
                  .arg(seen.messages.size());
    };
}

bool farFuture(const QString &date)
{
    return date > QStringLiteral("2090");
}

// The day file is as it was, no row of the far future is shown, and the reply cost at most
// this many requests.
Expect daysKept(int maxRequests)
{
    return [maxRequests](const HostileSeen &seen) {
        return seen.files.isEmpty() && !farFuture(seen.firstText) && seen.requests <= maxRequests
            ? QString()
            : QStringLiteral("requests %1, newest %2, changed %3").arg(seen.requests).arg(seen.firstText, seen.files.join(u','));
    };
}

// No minute of the far future is shown or held, at the cost of one reload at most.
Expect minutesKept()
{
    return [](const HostileSeen &seen) {
        return seen.rows > 0 && !farFuture(seen.firstText) && !farFuture(seen.firstCells.value(0)) && seen.requests <= 2
            ? QString()
            : QStringLiteral("minutes %1, requests %2, newest %3, held %4")
                  .arg(seen.rows)
                  .arg(seen.requests)
                  .arg(seen.firstText, seen.firstCells.value(0));
    };
}

// The stock shows the service's history again, after one reload.
Expect recovered()
{
    return [](const HostileSeen &seen) {
        return seen.rows > 0 && seen.rows == seen.serviceDays && seen.files.isEmpty() && seen.requests == 2
            ? QString()
            : QStringLiteral("days %1 of %2, requests %3, changed %4")
                  .arg(seen.rows)
                  .arg(seen.serviceDays)
                  .arg(seen.requests)
                  .arg(seen.files.join(u','));
    };
}

// --- answers -----------------------------------------------------------------------------------

QString reportReply(const QString &rows)
{
    return QStringLiteral("OK\r允许\r1\r1\r") + rows;
}

QString reportRow(const QString &title)
{
    return QStringLiteral("1|") + title + QStringLiteral("|pdf|2024-01-02|机构|600000|买入");
}

QString rankingRow(const QString &name)
{
    return QStringLiteral("SH600000|") + name + QStringLiteral("|1|2|3|4|5|6|7|8");
}

QString forecastRow(const QString &title)
{
    return reportRow(title) + QStringLiteral("|1");
}

QString accountReply(const QString &grade)
{
    return QStringLiteral("OK\r欢迎\r1\r") + grade + QStringLiteral("\r2030-01-02\r10\r12.5");
}

QString packedText(const QString &text)
{
    return QString::fromLatin1(packed(Gbk::encode(text)));
}

// The unpacked text of the demo's own quote reply for SH600000 from the first record.
QString demoQuotes(const QString &operation, const QString &command)
{
    return UnpackReply(CallSoap(operation, {LoginDriver::demoUser(), LoginDriver::demoPassword(), command, Stock,
                                            QStringLiteral("0")}));
}

QString dayRowsWithLast(const QString &date)
{
    return packedText(demoQuotes(QStringLiteral("getkquotazip"), QStringLiteral("HQFQ")) + QStringLiteral("^SH600000|")
                      + date + QStringLiteral("|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1"));
}

// The day's minutes and a copy of the last one in 2099.
QString minutesWithFarLast()
{
    const QString minutes = demoQuotes(QStringLiteral("getquotazipbyindex"), QStringLiteral("HQMB"));
    QStringList last = minutes.mid(minutes.lastIndexOf(u'^') + 1).split(u'|');
    if (last.size() > 1)
        last[1] = QStringLiteral("2099") + last[1].mid(4);
    return packedText(minutes + u'^' + last.join(u'|'));
}

// A report of the first newest row that names a file at the address.
QString fileAt(const QString &address)
{
    return ReportAnswers::fileReport(address, QStringLiteral("晨会纪要"), QStringLiteral("pdf"));
}

// A list of one report of the type, whose file is one of the demo's own.
QString fileReportListed(const QString &type)
{
    const QStringList account{LoginDriver::demoUser(), LoginDriver::demoPassword()};
    for (int id = 100001; id < 100400; ++id) {
        const QStringList lines = SplitLines(CallSoap(QStringLiteral("getcontent"), account + QStringList{QString::number(id)}));
        if (lines.value(1) == QLatin1String("FILE"))
            return ReportAnswers::listOfOne(QString::number(id), QStringLiteral("晨会纪要"), type);
    }
    return {};
}

QList<HostileCase> makeCases()
{
    const QString gl = QStringLiteral("getcontentlist2");
    const QString rank = QStringLiteral("getcommendstocklist");
    const QString mine = QStringLiteral("getmystockcode");
    return {
        // Beyond the reply buffer: a failed request, handled as such.
        {QStringLiteral("report list, one 20 MB title"), gl,
         [] { return reportReply(reportRow(QString(Mb20, u'T'))); }, &ReportList, nothingShown()},
        {QStringLiteral("report list, 1 M rows"), gl,
         [] { return reportReply(repeated(reportRow(QStringLiteral("t")) + u'\r', 23'000'000)); }, &ReportList,
         nothingShown()},
        {QStringLiteral("report list, 2.7 M rows (62 MB)"), gl,
         [] { return reportReply(repeated(QStringLiteral("1|a|b|c|d|e|f\r"), 62'000'000)); }, &ReportList,
         nothingShown()},
        {QStringLiteral("ranking list, one 20 MB name"), rank, [] { return rankingRow(QString(Mb20, u'N')); },
         &RankingList, nothingShown()},
        {QStringLiteral("ranking list, 1 M rows"), rank,
         [] { return repeated(rankingRow(QStringLiteral("n")) + u'\r', 30'000'000); }, &RankingList, nothingShown()},
        {QStringLiteral("my stocks, 1 M rows"), mine,
         [] { return repeated(QStringLiteral("600001|a|b\r"), 11'000'000); }, &MyStockList,
         noStock(QStringLiteral("600001"))},
        {QStringLiteral("report access, QUERY with a 20 MB question"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("QUERY\r") + QString(Mb20, u'Q'); }, &ReportAccess, nothingShown(),
         {QMessageBox::No}},
        {QStringLiteral("login, FAIL with a 20 MB message"), QStringLiteral("login"),
         [] { return QStringLiteral("FAIL\r") + QString(Mb20, u'F'); }, &Login, nothingShown()},
        {QStringLiteral("rating counts, third field 20 MB"), QStringLiteral("calrep"),
         [] { return QStringLiteral("1|2|") + QString(Mb20, u'9'); }, &RatingCounts, noTitle()},

        // Within the buffer: one long field, and tiny rows.
        {QStringLiteral("report list, one 2 MB title"), gl, [] { return reportReply(reportRow(QString(InCap, u'T'))); },
         &ReportList, rowsAtMost(1, 255)},
        {QStringLiteral("report list, 2 MB of tiny rows"), gl,
         [] { return reportReply(repeated(QStringLiteral("1|a|b|c|d|e|f\r"), InCap)); }, &ReportList, rowsExactly(40)},
        {QStringLiteral("report pager, a 2 MB page line"), gl,
         [] { return QStringLiteral("OK\r允许\r") + QString(InCap, u'7') + QStringLiteral("\r3\r") + reportRow(QStringLiteral("t")); },
         &ReportPager, pagerShows(QStringLiteral("0/3"), QStringLiteral("0"))},
        {QStringLiteral("report pager, a 2 MB page-count line"), gl,
         [] { return QStringLiteral("OK\r允许\r2\r") + QString(InCap, u'P') + u'\r' + reportRow(QStringLiteral("t")); },
         &ReportPager, pagerShows(QStringLiteral("2/0"), QStringLiteral("2"))},
        {QStringLiteral("ranking list, one 2 MB name"), rank, [] { return rankingRow(QString(InCap, u'N')); },
         &RankingList, rowsAtMost(1, 255)},
        {QStringLiteral("ranking list, 2 MB of tiny rows"), rank,
         [] { return repeated(QStringLiteral("a|b|c|d|e|f|g|h|i|j\r"), InCap); }, &RankingList, rowsExactly(1000)},
        {QStringLiteral("my stocks, one 2 MB name"), mine,
         [] { return QStringLiteral("600000|") + QString(InCap, u'N') + QStringLiteral("|2024-01-02"); },
         &MyStockList, rowsAtMost(1, 10)},
        {QStringLiteral("my stocks, 2 MB of tiny rows"), mine,
         [] { return repeated(QStringLiteral("600001|a|b\r"), InCap); }, &MyStockList, rowsExactly(1000)},
        {QStringLiteral("my stocks, a line that is no stock"), mine,
         [] { return QStringLiteral("600036|招商银行|2024-01-02\rabc|def|notadate"); }, &MyStockList,
         listedExactly({QStringLiteral("600036")})},
        {QStringLiteral("my stocks, codes of five and seven digits"), mine,
         [] { return QStringLiteral("60003|五位|2024-01-02\r600036|招商银行|2024-01-02\r6000360|七位|2024-01-02"); },
         &MyStockList, listedExactly({QStringLiteral("600036")})},
        {QStringLiteral("my stocks, 2 MB of tiny lines that are no stock"), mine,
         [] { return repeated(QStringLiteral("x\r"), InCap); }, &MyStockList, noStock(QStringLiteral("x"))},
        {QStringLiteral("report access, QUERY with a 2 MB question"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("QUERY\r") + QString(InCap, u'Q'); }, &ReportAccess, oneBoundedMessage(),
         {QMessageBox::No}},
        {QStringLiteral("report access, QUERY and 2 MB of tiny lines"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("QUERY\r") + repeated(QStringLiteral("q\r"), InCap); }, &ReportAccess,
         oneBoundedMessage(), {QMessageBox::No}},
        {QStringLiteral("login, FAIL with a 2 MB message"), QStringLiteral("login"),
         [] { return QStringLiteral("FAIL\r") + QString(InCap, u'F'); }, &Login, oneBoundedMessage()},
        {QStringLiteral("rating counts, third field 2 MB"), QStringLiteral("calrep"),
         [] { return QStringLiteral("1|2|") + QString(InCap, u'9'); }, &RatingCounts, noTitle()},
        {QStringLiteral("rating counts, 2 MB of tiny fields"), QStringLiteral("calrep"),
         [] { return repeated(QStringLiteral("1|"), InCap); }, &RatingCounts, noTitle()},
        {QStringLiteral("account, a 2 MB grade"), QStringLiteral("userinfo"),
         [] { return accountReply(QString(InCap, u'G')); }, &Account, accountShown(255)},
        {QStringLiteral("account, 2 MB of tiny lines"), QStringLiteral("userinfo"),
         [] { return repeated(QStringLiteral("G\r"), InCap); }, &Account, accountKept()},
        {QStringLiteral("report summary, one 2 MB line"), QStringLiteral("getdescript"),
         [] { return QString(InCap, u'S'); }, &ReportSummary, summaryShown()},
        {QStringLiteral("report summary, 2 MB of tiny lines"), QStringLiteral("getdescript"),
         [] { return repeated(QStringLiteral("s\r\n"), InCap); }, &ReportSummary, summaryShown()},
        {QStringLiteral("index forecast, one 2 MB title"), gl,
         [] { return reportReply(forecastRow(QString(InCap, u'T'))); }, &IndexForecast, rowsAtMost(1, 255)},
        {QStringLiteral("index forecast, 2 MB of tiny rows"), gl,
         [] { return reportReply(repeated(QStringLiteral("1|a|b|c|d|e|f|1\r"), InCap)); }, &IndexForecast,
         rowsExactly(40)},
        {QStringLiteral("index forecast, FAIL with a 2 MB message"), gl,
         [] { return QStringLiteral("FAIL\r") + QString(InCap, u'F'); }, &IndexForecast, oneBoundedMessage()},
        {QStringLiteral("ranking date, 2 MB"), QStringLiteral("getcommenddate"),
         [] { return QString(InCap, u'D'); }, &RankingList, rowsAtMost(1000, 255)},
        {QStringLiteral("ranking date, 2 MB of tiny lines"), QStringLiteral("getcommenddate"),
         [] { return repeated(QStringLiteral("d\r"), InCap); }, &RankingList, rowsAtMost(1000, 255)},
        {QStringLiteral("add to my stocks, ok with a 2 MB message"), QStringLiteral("addmystockcode"),
         [] { return QStringLiteral("ok\r") + QString(InCap, u'M'); }, &AddMyStock, oneBoundedMessage()},
        {QStringLiteral("add to my stocks, 2 MB of tiny lines"), QStringLiteral("addmystockcode"),
         [] { return QStringLiteral("fail\r") + repeated(QStringLiteral("m\r"), InCap); }, &AddMyStock,
         oneBoundedMessage()},
        {QStringLiteral("password change, FAIL with a 2 MB message"), QStringLiteral("changepassword"),
         [] { return QStringLiteral("FAIL\r") + QString(InCap, u'F'); }, &PasswordChange, oneBoundedMessage()},
        {QStringLiteral("password change, 2 MB of tiny lines"), QStringLiteral("changepassword"),
         [] { return QStringLiteral("FAIL\r") + repeated(QStringLiteral("m\r"), InCap); }, &PasswordChange,
         oneBoundedMessage()},
        {QStringLiteral("version check, a 2 MB version"), QStringLiteral("getver4pro"),
         [] { return QString(InCap, u'9'); }, &VersionCheck, updaterStarted(), {QMessageBox::No}},
        {QStringLiteral("version check, 2 MB of tiny lines"), QStringLiteral("getver4pro"),
         [] { return repeated(QStringLiteral("9\r"), InCap); }, &VersionCheck, updaterStarted(), {QMessageBox::No}},
        {QStringLiteral("report content, FILE with a 2 MB address"), QStringLiteral("getcontent"),
         [] { return QStringLiteral("OK\rFILE\r1\r2\r3\r4\rhttp://127.0.0.1/") + QString(InCap, u'a'); },
         &ReportAccess, ReportAccess.normal},
        {QStringLiteral("report content, 2 MB of tiny lines"), QStringLiteral("getcontent"),
         [] { return QStringLiteral("OK\rTEXT\r") + repeated(QStringLiteral("t\r"), InCap); }, &ReportAccess,
         ReportAccess.normal},
        {QStringLiteral("report access, FAIL with a 2 MB message"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("FAIL\r") + QString(InCap, u'F'); }, &ReportAccess, nothingShown()},
        {QStringLiteral("report access, OK and 2 MB of tiny lines"), QStringLiteral("getaccess"),
         [] { return QStringLiteral("OK\r") + repeated(QStringLiteral("a\r"), InCap); }, &ReportAccess,
         ReportAccess.normal},

        // Report files: only what an HTTP GET fetches is kept, and only documents are opened.
        {QStringLiteral("report download, a file: address"), QStringLiteral("getcontent"),
         [] { return fileAt(QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString()); },
         &ReportDownload, nothingKept()},
        {QStringLiteral("report download, a data: address"), QStringLiteral("getcontent"),
         [] { return fileAt(QStringLiteral("data:application/pdf;base64,JVBERi0xLjQK")); }, &ReportDownload,
         nothingKept()},
        {QStringLiteral("report download, an empty body"), QStringLiteral("getcontent"),
         [] { return fileAt(serviceUrl(QStringLiteral("/demo/emptyfile"))); }, &ReportDownload, nothingKept()},
        {QStringLiteral("report download, the type sh"), gl, [] { return fileReportListed(QStringLiteral("sh")); },
         &ReportDownload, keptNotStarted(), {QMessageBox::Ok}},

        // Code tables: a table that would not load leaves the good one in place.
        {QStringLiteral("code table, rows of too few fields"), QStringLiteral("getstocklist4type"),
         [] { return QString::fromLatin1(packed("SH|SH600000|600000\r")); }, &CodeTableLogin, tableKept()},
        {QStringLiteral("code table, a 250 MB bomb"), QStringLiteral("getstocklist4type"),
         [] {
             return QString::fromLatin1(
                 packedRepeat({}, "SH|SH600001|600001|SH600001|ABCDEFGHIJKLMNOPQRST\r\n", 250'000'000));
         },
         &CodeTableLogin, tableKept()},
        {QStringLiteral("code table, tiny rows past its bound"), QStringLiteral("getstocklist4type"),
         [] { return QString::fromLatin1(packedRepeat({}, "1|2|3|4|5\r", MaxCodeTableBytes)); }, &CodeTableLogin,
         tableKept()},
        // A code that would lead a cache file out of "Data/kdata/": shown from memory, no file written.
        {QStringLiteral("code table, a stock whose code leads out of the cache folder"), QStringLiteral("getstocklist4type"),
         [] { return packedText(QStringLiteral("SH|SH600000|600000|600000|浦发银行\rSH|../../zz|600999|../../zz|路径代码\r")); },
         &SteeringCodeOpened, shownFromMemory()},

        // Quotes: a reply near its bound, rows of the far future (refused, at the cost of one reload at
        // most), and a cache the service contradicts.
        {QStringLiteral("day chart, a reply of tiny rows near its bound"), QStringLiteral("getkquotazip"),
         [] { return QString::fromLatin1(packedRepeat({}, "1^", QuoteRows::MaxDayReplyBytes)); }, &DayChart,
         daysKept(1), {}, 500, 200'000'000},
        {QStringLiteral("day chart, a last row dated 9999-12-31"), QStringLiteral("getkquotazip"),
         [] { return dayRowsWithLast(QStringLiteral("9999-12-31")); }, &DayChart, daysKept(2)},
        {QStringLiteral("day chart, a last row dated 2099"), QStringLiteral("getkquotazip"),
         [] { return dayRowsWithLast(QStringLiteral("2099-01-05")); }, &DayChart, daysKept(2)},
        {QStringLiteral("minute chart, a last minute in 2099"), QStringLiteral("getquotazipbyindex"),
         [] { return minutesWithFarLast(); }, &MinuteChart, minutesKept()},
        {QStringLiteral("day chart, a cache one record short"), QStringLiteral("getkquotazip"), [] { return QString(); },
         &CacheRecordMissing, recovered()},
        {QStringLiteral("day chart, a cache with a record twice"), QStringLiteral("getkquotazip"),
         [] { return QString(); }, &CacheRecordTwice, recovered()},
    };
}

} // namespace

const QList<HostileCase> &HostileCases()
{
    static const QList<HostileCase> cases = makeCases();
    return cases;
}

const HostileCase *FindHostileCase(const QString &name)
{
    const QList<HostileCase> &cases = HostileCases();
    const auto it = std::find_if(cases.cbegin(), cases.cend(), [&](const HostileCase &c) { return c.name == name; });
    return it == cases.cend() ? nullptr : &*it;
}
