// Opening a report in the logged-in main window when the service names a file that must not be
// fetched or opened: addresses of other schemes, a redirect out of the web, an empty body, and
// types that are no documents. What the user sees is checked: the files in "download/", the
// programs the client would start, the message boxes and the row's picture.

#include "mainwindow/LoggedInWindow.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportRows.h"
#include "mainwindow/descriptUnit.h"
#include "service/ShareUnit.h"
#include "service/appserver.h"
#include "support/ReportAnswers.h"
#include "support/ShellRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const QString NoViewer = QStringLiteral("没有打开此类文件的阅读程序，文件已保存在download文件夹中。");
const QString AlreadyDownloaded = QStringLiteral("本地已有相同名称的文档，是否打开文档？");
const QString ReportId = QStringLiteral("700001");
const QString Title = QStringLiteral("晨会纪要");

} // namespace

class ReportDownloadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon()));
        m_window.answers.reset();
        m_pdfAddress = demoFileAddress(QStringLiteral("pdf"));
        m_docAddress = demoFileAddress(QStringLiteral("doc"));
        QVERIFY(!m_pdfAddress.isEmpty() && !m_docAddress.isEmpty());
        // A file of the user's that a hostile address points at.
        QVERIFY(m_private.isValid());
        QFile secret(m_private.filePath(QStringLiteral("secret.pdf")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("%PDF-1.4 private\n");
    }

    void cleanupTestCase() { m_window.stop(); }

    void cleanup()
    {
        for (const QString operation : {"getcontentlist2", "getaccess", "getcontent"})
            QVERIFY(m_window.demo->setOverride(operation, {}));
        QDir(downloads()).removeRecursively();
    }

    void openReport_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("address");   // "%1": the demo's base address
        QTest::addColumn<bool>("kept");         // saved under the report's name
        QTest::addColumn<bool>("viewed");       // its viewer started

        const QString secret = QUrl::fromLocalFile(m_private.filePath(QStringLiteral("secret.pdf"))).toString();
        QTest::newRow("pdf") << "pdf" << m_pdfAddress << true << true;
        QTest::newRow("doc") << "doc" << m_docAddress << true << true;
        QTest::newRow("file address") << "pdf" << secret << false << false;
        QTest::newRow("data address") << "pdf" << "data:application/pdf;base64,JVBERi0xLjQK" << false << false;
        const QString redirect = "%1/demo/redirect?to=" + QString::fromLatin1(QUrl::toPercentEncoding(secret));
        QTest::newRow("redirect to a file") << "pdf" << redirect << false << false;
        QTest::newRow("empty body") << "pdf" << "%1/demo/emptyfile" << false << false;
        QTest::newRow("shell script") << "sh" << m_pdfAddress << true << false;
        QTest::newRow("desktop launcher") << "desktop" << m_pdfAddress << true << false;
    }

    void openReport()
    {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(bool, kept);
        QFETCH(bool, viewed);
        const QString url = address.arg(m_window.demo->baseUrl());
        QTreeWidget *list = listReport(type, url);
        QVERIFY(list);
        const QString name = Title + u'.' + type;
        const QString path = downloads() + name;

        ShellRecorder shell;
        {
            MessageBoxAnswers answers;
            const int contents = m_window.demo->callCount(QStringLiteral("getcontent"));
            downloadRow(list);
            QCOMPARE(m_window.demo->callCount(QStringLiteral("getcontent")), contents + 1);
            // A saved file that no viewer is known for is not opened, and the user is told.
            const bool told = kept && !viewed;
            QCOMPARE(answers.texts(), told ? QStringList{NoViewer} : QStringList());
        }
        QCOMPARE(QDir(downloads()).entryList(QDir::Files), kept ? QStringList{name} : QStringList());
        if (kept)
            QCOMPARE(m_window.folder->readFile("download/" + name), m_window.demo->get(QUrl(url).path()));
        QCOMPARE(ReportRows::imageIndex(list->topLevelItem(0)),
                 kept ? ReportRows::DownloadedImage : ReportRows::NoImage);
        QCOMPARE(startedPrograms(shell), viewed ? QStringList{viewerFor(type)} : QStringList());
        if (viewed)
            QCOMPARE(shell.started().constFirst().arguments, QStringList{path});
        QCOMPARE(shell.opened(), QList<QUrl>());

        // Opened again from the folder: the same rule.
        if (kept) {
            MessageBoxAnswers answers({QMessageBox::Yes});
            downloadRow(list);
            const QStringList shown = viewed ? QStringList{AlreadyDownloaded} : QStringList{AlreadyDownloaded, NoViewer};
            QCOMPARE(answers.texts(), shown);
            QCOMPARE(startedPrograms(shell).size(), viewed ? 2 : 0);
        }
    }

private:
    QString downloads() const { return m_window.folder->file(QStringLiteral("download/")); }

    QString viewerFor(const QString &type) const
    {
        return m_window.folder->file(type == QLatin1String("pdf") ? QStringLiteral("Reader/Foxit Reader")
                                                                  : QStringLiteral("Reader/wordview"));
    }

    static QStringList startedPrograms(const ShellRecorder &shell)
    {
        QStringList programs;
        for (const ShellRecorder::Start &start : shell.started())
            programs.append(start.program);
        return programs;
    }

    // The address of one of the demo's own report files of the type, as "%1/..." of its base.
    QString demoFileAddress(const QString &type) const
    {
        for (int id = 100001; id < 100400; ++id) {
            const QStringList lines = SplitLines(CallSoap(QStringLiteral("getcontent"),
                                                          {UserInfo.UserName, UserInfo.Password, QString::number(id)}));
            if (lines.value(1) != QLatin1String("FILE") || lines.value(3) != type)
                continue;
            const QString address = lines.value(6);
            const QString base = m_window.demo->baseUrl();
            if (address.startsWith(base) && !m_window.demo->get(address.mid(base.size())).isEmpty())
                return QStringLiteral("%1") + address.mid(base.size());
        }
        return {};
    }

    // The report page listing one report of the type, whose file the service puts at the address.
    QTreeWidget *listReport(const QString &type, const QString &address)
    {
        DemoService &demo = *m_window.demo;
        if (!demo.setOverride(QStringLiteral("getcontentlist2"), ReportAnswers::listOfOne(ReportId, Title, type))
            || !demo.setOverride(QStringLiteral("getaccess"), ReportAnswers::accessGranted())
            || !demo.setOverride(QStringLiteral("getcontent"), ReportAnswers::fileReport(address, Title, type)))
            return nullptr;
        m_window.form->command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        QTreeWidget *list = m_window.form->Reports->ContentList;
        return list->topLevelItemCount() == 1 && list->isVisible() ? list : nullptr;
    }

    // The row chosen with a click on its first cell (which neither previews nor opens by
    // itself), then 下载 of its popup menu.
    static void downloadRow(QTreeWidget *list)
    {
        const QRect cell = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QAction *download = list->findChild<QAction *>(QStringLiteral("N2"));
        QVERIFY(download && list->topLevelItem(0)->isSelected());
        download->trigger();
    }

    LoggedInWindow m_window;
    QTemporaryDir m_private;
    QString m_pdfAddress;
    QString m_docAddress;
};

int main(int argc, char *argv[])
{
    TdescriptForm::registerScheme();
    QApplication app(argc, argv);
    ReportDownloadsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ReportDownloads.moc"
