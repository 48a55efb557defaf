// Opening a report in the logged-in main window when the service names a file that must not be
// fetched or opened: addresses of other schemes (a named pipe among them), a redirect out of the
// web, an empty body, and types that are no documents; a title too long for a file name; a
// viewer that cannot start or fails at once; a download folder that cannot take the file. What
// the user sees is checked: the files in "download/", the programs the client would start, the
// message boxes and the row's picture.

#include "mainwindow/DownLoadFileUnit.h"
#include "mainwindow/LoggedInWindow.h"
#include "mainwindow/ReportBrowser.h"
#include "mainwindow/ReportRows.h"
#include "mainwindow/ReportText.h"
#include "mainwindow/descriptUnit.h"
#include "service/ReplyText.h"
#include "service/ShareUnit.h"
#include "support/GlyphInk.h"
#include "support/ReportAnswers.h"
#include "support/ShellRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// A handler that outlives the call whose locals it reaches is what lateDataAfterTheTransfer looks
// for: the sanitizer then keeps returned frames poisoned.
extern "C" const char *__asan_default_options()
{
    return "detect_stack_use_after_return=1";
}
#endif

namespace {

const QString NoViewer = QStringLiteral("没有打开此类文件的阅读程序，文件已保存在download文件夹中。");
const QString AlreadyDownloaded = QStringLiteral("本地已有相同名称的文档，是否打开文档？");
const QString ReportId = QStringLiteral("700001");
const QString Title = QStringLiteral("晨会纪要");
const QString NotSaved = QStringLiteral("无法在download文件夹中保存此文件，下载失败。");

// Watches a named pipe from a thread of its own for as long as it lives: a reader that opens
// it is seen, and let go at once with an end of file, so that a window blocked on it recovers.
class PipeWatch
{
public:
    explicit PipeWatch(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] { watch(); })
    {
    }
    ~PipeWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    bool opened() const { return m_opened; }

private:
    void watch()
    {
        while (!m_stop) {
            // Opening the writing end without blocking succeeds only while a reader has it open.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const QByteArray m_path;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_opened{false};
    std::thread m_thread;
};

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
        // A named pipe that nobody writes: opening it to read would block for ever.
        QVERIFY(::mkfifo(QFile::encodeName(pipePath()).constData(), 0600) == 0);
    }

    void cleanupTestCase() { m_window.stop(); }

    void cleanup()
    {
        for (const QString operation : {"getcontentlist2", "getaccess", "getcontent"})
            QVERIFY(m_window.demo->setOverride(operation, {}));
        QDir(downloads()).removeRecursively();
        QFile::remove(m_window.folder->file(QStringLiteral("download")));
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
        QTest::newRow("named pipe") << "pdf" << QUrl::fromLocalFile(pipePath()).toString() << false << false;
        QTest::newRow("xls") << "xls" << m_docAddress << true << true;
        QTest::newRow("pptx") << "pptx" << m_docAddress << true << true;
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
            const PipeWatch pipe(pipePath());
            downloadRow(list);
            QVERIFY2(!pipe.opened(), "the download read a local pipe");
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

    // A title of 120 characters (360 bytes) is more than a file name holds: the report is stored
    // under the title cut to fit, opens, and its row shows the download picture, also when the
    // list is loaded again.
    void longTitle()
    {
        const QString title = QStringLiteral("研究报告").repeated(30);
        const QString url = m_pdfAddress.arg(m_window.demo->baseUrl());
        QTreeWidget *list = listReport(QStringLiteral("pdf"), url, title);
        QVERIFY(list);
        ShellRecorder shell;
        MessageBoxAnswers answers;
        downloadRow(list);
        QCOMPARE(answers.texts(), QStringList());

        const QStringList files = QDir(downloads()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString name = files.first();
        QVERIFY(name.endsWith(QLatin1String(".pdf")));
        QVERIFY(title.startsWith(name.chopped(4)));
        QCOMPARE(name.size(), 81 + 4);
        QCOMPARE(m_window.folder->readFile("download/" + name), m_window.demo->get(QUrl(url).path()));
        QCOMPARE(startedPrograms(shell), QStringList{viewerFor(QStringLiteral("pdf"))});
        QCOMPARE(shell.started().constFirst().arguments, QStringList{downloads() + name});
        QCOMPARE(ReportRows::imageIndex(list->topLevelItem(0)), ReportRows::DownloadedImage);

        m_window.form->command(QStringLiteral("bsSkinSpeedButton9"))->trigger();
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(ReportRows::imageIndex(list->topLevelItem(0)), ReportRows::DownloadedImage);
    }

    // The real start of the viewer: one that is missing, or whose launcher fails at once (a
    // desktop without its opener), tells the user where the file is.
    void viewerFails_data()
    {
        QTest::addColumn<QByteArray>("launcher");   // empty: no viewer program
        QTest::newRow("no viewer program") << QByteArray();
        QTest::newRow("launcher fails at once") << QByteArray("#!/bin/sh\nexec no-such-opener-program \"$1\"\n");
    }

    void viewerFails()
    {
        QFETCH(QByteArray, launcher);
        const QString viewer = QStringLiteral("Reader/wordview");
        QFile::remove(m_window.folder->file(viewer));
        if (!launcher.isEmpty()) {
            m_window.folder->writeFile(viewer, launcher);
            QFile::setPermissions(m_window.folder->file(viewer), QFile::ReadOwner | QFile::ExeOwner);
        }
        QTreeWidget *list = listReport(QStringLiteral("doc"), m_docAddress.arg(m_window.demo->baseUrl()));
        QVERIFY(list);
        MessageBoxAnswers answers;
        downloadRow(list);
        QTRY_COMPARE(answers.texts(), QStringList{NoViewer});
        QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList{Title + ".doc"});
        QCOMPARE(ReportRows::imageIndex(list->topLevelItem(0)), ReportRows::DownloadedImage);
        QFile::remove(m_window.folder->file(viewer));
    }

    // A download folder that cannot take the file (here "download" is a file): the user is told,
    // nothing is opened, and the row gains no picture.
    void folderRefusesTheFile()
    {
        QTreeWidget *list = listReport(QStringLiteral("pdf"), m_pdfAddress.arg(m_window.demo->baseUrl()));
        QVERIFY(list);
        m_window.folder->writeFile(QStringLiteral("download"), "not a folder");
        ShellRecorder shell;
        MessageBoxAnswers answers;
        downloadRow(list);
        QCOMPARE(answers.texts(), QStringList{NotSaved});
        QCOMPARE(startedPrograms(shell), QStringList());
        QCOMPARE(ReportRows::imageIndex(list->topLevelItem(0)), ReportRows::NoImage);
    }

    // The caption shows a report's title as written: "&lt;" is four characters, not markup for "<".
    void titleCaptionIsPlainText()
    {
        TDownLoadForm form(m_window.form.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.FileName = QStringLiteral("A&lt;B.pdf");   // no address: the caption is set, nothing fetched
        form.StartDownClick();
        QLabel *caption = form.filenameCaption;
        const QString expected = QStringLiteral("下载文件：A&lt;B.pdf");
        QCOMPARE(caption->text(), expected);
        const QImage shown = caption->grab().toImage();
        // Ink as GlyphInk counts it: the pixels at least half-way from the ground to full ink.
        const int ground = qGray(shown.pixel(0, 0));
        const QImage ink = GlyphInk::mask(shown, shown.rect(), [ground](QRgb pixel) { return qAbs(qGray(pixel) - ground) > 128; });
        const QImage alone = GlyphInk::alone(expected, caption->font());
        QVERIFY2(qAbs(ink.width() - alone.width()) <= 2,
                 qPrintable(QStringLiteral("%1 px drawn, %2 px as text").arg(ink.width()).arg(alone.width())));
        const double mismatch = GlyphInk::mismatch(ink, alone);
        QVERIFY2(mismatch <= 0.2, qPrintable(QString::number(mismatch)));
    }

    // Data that the reply announces after the transfer has returned reaches nothing of that
    // transfer: the saved file stays as it was. Run under the sanitizers, where a handler left
    // connected would reach the returned call's frame.
    void lateDataAfterTheTransfer()
    {
        ShellRecorder shell;
        MessageBoxAnswers answers;
        TDownLoadForm window(m_window.form.get());
        window.FileName = Title + QStringLiteral(".pdf");
        window.Url = m_pdfAddress.arg(m_window.demo->baseUrl());
        window.show();
        QVERIFY(window.StartDownClick());
        const QByteArray saved = m_window.folder->readFile("download/" + window.FileName);
        QVERIFY(!saved.isEmpty());
        QNetworkReply *reply = window.findChild<QNetworkReply *>();
        QVERIFY(reply);   // deleted later, from the event loop
        emit reply->readyRead();
        QCOMPARE(m_window.folder->readFile("download/" + window.FileName), saved);
        QCOMPARE(answers.texts(), QStringList());
    }

private:
    QString pipePath() const { return m_private.filePath(QStringLiteral("pipe.pdf")); }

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
    QTreeWidget *listReport(const QString &type, const QString &address, const QString &title = Title)
    {
        DemoService &demo = *m_window.demo;
        if (!demo.setOverride(QStringLiteral("getcontentlist2"), ReportAnswers::listOfOne(ReportId, title, type))
            || !demo.setOverride(QStringLiteral("getaccess"), ReportAnswers::accessGranted())
            || !demo.setOverride(QStringLiteral("getcontent"), ReportAnswers::fileReport(address, title, type)))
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
