// The my-stocks window against the demo service: the add checks, add and delete round trips,
// the fetch rules and the first showing.

#include "charts/MyStockUnit.h"
#include "desktop/PngImgList2.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/MessageBoxAnswers.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Answers the next input dialog with the text (or cancels it when the text is null). The input
// dialog is a real modal window with no advance answer, so it is watched for and closed.
void answerInput(const QString &text)
{
    // The timer is parented to the application so it outlives this function. It checks every 20 ms
    // until a visible input dialog is the active modal window, answers it once and then deletes
    // itself.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        // Any other modal window, such as a message box, fails the cast, and that tick does
        // nothing.
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // A null text cancels the dialog. An empty or blank text that is not null is typed in and
        // accepted, which is how the "blanks" row reaches the form.
        if (text.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(text);
            dialog->accept();
        }
        timer->deleteLater();
    });
    timer->start(20);
}

// Returns the first column of every top-level row in view order, which is the stock code the form
// shows.
QStringList codes(const QTreeWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result.append(list->topLevelItem(i)->text(0));
    return result;
}

// Returns the codes of the global MyStocks records in their stored order. The tests compare this
// with the view to tell the records apart from what is shown.
QStringList recordCodes()
{
    QStringList result;
    for (const TMyStockRec &record : std::as_const(MyStocks))
        result.append(record.Code);
    return result;
}

// Whether the opaque pixels of the picture stand somewhere in the shot, unchanged.
bool showsPicture(const QImage &shot, const QImage &picture)
{
    // Converted so that every pixel read below comes back as an ARGB value comparable with the
    // picture's own.
    const QImage screen = shot.convertToFormat(QImage::Format_ARGB32);
    // Tries every position where the whole picture fits inside the shot. A picture larger than the
    // shot leaves both loops empty and gives false.
    for (int top = 0; top + picture.height() <= screen.height(); ++top) {
        for (int left = 0; left + picture.width() <= screen.width(); ++left) {
            bool same = true;
            for (int y = 0; y < picture.height() && same; ++y) {
                for (int x = 0; x < picture.width() && same; ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    // Picture pixels that are not fully opaque are skipped, since the button's
                    // background shows through them. The screen pixel is forced opaque before it
                    // is compared with the opaque picture pixel.
                    same = qAlpha(pixel) < 255 || (screen.pixel(left + x, top + y) | 0xFF000000) == pixel;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

// The slots share one form, one demo service and the global MyStocks, and run in declaration
// order. Later tests rely on the state earlier ones leave; for instance, viewRebuiltDuringRemoval
// adds 600519 again after addAndDelete removed it.
class MyStockFormTest : public QObject
{
    Q_OBJECT

private slots:
    // The program folder points the client at the demo service. The credentials are set before the
    // form exists, and the global MyStockForm pointer is aimed at the form so that code reaching
    // the form through it finds this one.
    void initTestCase()
    {
        QVERIFY(m_demo.isRunning());
        m_folder = std::make_unique<TempProgramFolder>(m_demo.baseUrl());
        UserInfo.UserName = QStringLiteral("demo");
        UserInfo.Password = QStringLiteral("stock888");
        m_form = std::make_unique<TMyStockForm>();
        MyStockForm = m_form.get();
    }

    void cleanupTestCase()
    {
        // The global pointer is cleared before the form is destroyed, so it never refers to a
        // deleted window.
        MyStockForm = nullptr;
        m_form.reset();
    }

    void firstShowingFetches()
    {
        // The fetch count is taken first so that only the fetches made by these showings are
        // counted.
        const int fetches = m_demo.callCount("getmystockcode");
        m_form->show();
        // QTRY_COMPARE waits for the list, so the fetch need not be finished when show() returns.
        QTRY_COMPARE(codes(m_form->MyStockListview), QStringList({"600000", "000001", "600036"}));
        QCOMPARE(m_form->MyStockListview->topLevelItem(0)->text(1), QStringLiteral("浦发银行"));
        // The demo dates codes it has not seen added 30 days back; the list shows the date as sent.
        QCOMPARE(m_form->MyStockListview->topLevelItem(0)->text(2),
                 QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyy-MM-dd")));
        m_form->hide();
        m_form->show();   // a list already shown is not fetched again
        m_form->hide();
        // Two showings make exactly one fetch in total.
        QCOMPARE(m_demo.callCount("getmystockcode"), fetches + 1);
    }

    // Closing the window while the list it shows with is still being fetched ends the window,
    // as the close of a shown window does: the caller of exec() goes on.
    void closeDuringTheFetchEndsTheWindow()
    {
        m_form->MyStockListview->clear();   // so that the next showing fetches
        const QString operation = QStringLiteral("getmystockcode");
        const int fetches = m_demo.callCount(operation);
        // From here the service holds every reply to this operation, so the form's fetch stays
        // waiting while its window runs.
        QVERIFY(m_demo.setUnanswered({operation}));
        QTimer poll;
        // The poll waits until the service has seen the form's request, which means the form is
        // inside its wait. Only then does it close the window, stop holding and release the held
        // reply.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (m_demo.callCount(operation) <= fetches)
                return;
            poll.stop();
            m_form->close();
            m_demo.setUnanswered({});
            m_demo.releaseHeld({operation});
        });
        poll.start(10);
        // Only a window that never ends needs this; it ends the window the way a close within
        // its own loop does, so that the test can report it.
        bool rescued = false;
        // Runs only if exec() is still going after 20 s. It ends the window and sets rescued, so
        // the test fails on the check instead of hanging.
        QTimer::singleShot(20000, m_form.get(), [&] {
            rescued = true;
            m_form->show();
            m_form->done(QDialog::Rejected);
        });
        // Returns only once the window has ended. The check after it shows the close during the
        // fetch ended it, not the rescue.
        m_form->exec();
        QVERIFY(!rescued);
        QVERIFY(!m_form->isVisible());
    }

    // The add and remove buttons show pictures 7 and 8 of the client's small pictures.
    void buttonPictures()
    {
        m_form->show();
        // Waiting for the window to be exposed makes grab() paint the buttons as they appear on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const QPair<QToolButton *, int> buttons[] = {{m_form->bsSkinSpeedButton1, PngImgList2::AddImage},
                                                     {m_form->bsSkinSpeedButton2, PngImgList2::RemoveImage}};
        // The button pictures are looked up by these two constants, so their values are pinned
        // here as well.
        QCOMPARE(PngImgList2::AddImage, 7);
        QCOMPARE(PngImgList2::RemoveImage, 8);
        for (const auto &[button, index] : buttons) {
            const QImage picture = PngImgList2::picture(index).toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY(!picture.isNull());
            QVERIFY(!button->icon().isNull());
            const QSize side(PngImgList2::Side, PngImgList2::Side);
            // The icon, drawn at the list's side length, must match the stored picture pixel for
            // pixel.
            QCOMPARE(button->icon().pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32), picture);
            // The drawn button must also contain the picture's opaque pixels. The button text
            // names the failing button.
            QVERIFY2(showsPicture(button->grab().toImage(), picture), qPrintable(button->text()));
        }
        m_form->hide();
    }

    // Each row gives the typed input, the one message expected (empty when no message box may
    // appear) and whether the add request reaches the service. Only "699999" passes the form's own
    // checks: it is six digits but unknown to the service. "+60000" has six characters yet gets
    // the length message, so a sign counts against the digits.
    void addChecks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("asksService");
        QTest::newRow("five digits") << "12345" << QStringLiteral("有效的股票代码应为6位数字") << false;
        QTest::newRow("letter") << "60000A" << QStringLiteral("无效的股票代码") << false;
        QTest::newRow("seven digits") << "1234567" << QStringLiteral("有效的股票代码应为6位数字") << false;
        QTest::newRow("six characters with a sign") << "+60000" << QStringLiteral("有效的股票代码应为6位数字") << false;
        QTest::newRow("unknown code") << "699999" << QStringLiteral("没有找到股票代码 699999") << true;
        QTest::newRow("cancelled") << QString() << QString() << false;
        QTest::newRow("blanks") << "   " << QString() << false;
    }

    void addChecks()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(bool, asksService);
        const int calls = m_demo.callCount("addmystockcode");
        const QStringList before = recordCodes();
        // Answers every message box with Ok and records its text. A row that expects no message
        // expects no recorded text at all.
        MessageBoxAnswers answerer({QMessageBox::Ok});
        answerInput(input);
        m_form->bsSkinSpeedButton1->click();
        QCOMPARE(answerer.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_demo.callCount("addmystockcode"), calls + (asksService ? 1 : 0));
        // No row, refused or cancelled, may change the records.
        QCOMPARE(recordCodes(), before);
    }

    void addAndDelete()
    {
        {
            MessageBoxAnswers answerer({QMessageBox::Ok});
            // The spaces around the code are dropped before sending: the request below carries
            // "600519" alone.
            answerInput(QStringLiteral(" 600519 "));
            m_form->bsSkinSpeedButton1->click();
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("添加自选股成功")});
        }
        // The request fields are user name, password, code and the action word. Delete uses the
        // same operation with "delete".
        QCOMPARE(lastRequest(), QStringList({"demo", "stock888", "600519", "add"}));
        QVERIFY(recordCodes().contains("600519"));
        // The name comes from the service's answer, not from the input.
        QCOMPARE(MyStocks.last().Name, QStringLiteral("贵州茅台"));
        QCOMPARE(codes(m_form->MyStockListview), recordCodes());

        QTreeWidget *view = m_form->MyStockListview;
        // Delete requests use the same operation as add, so this count also shows whether a delete
        // was sent.
        const int calls = m_demo.callCount("addmystockcode");
        view->clearSelection();
        view->topLevelItem(0)->setSelected(true);
        view->topLevelItem(1)->setSelected(true);
        m_form->bsSkinSpeedButton2->click();   // two selected: nothing at all
        QCOMPARE(m_demo.callCount("addmystockcode"), calls);

        view->clearSelection();
        view->topLevelItem(view->topLevelItemCount() - 1)->setSelected(true);
        {
            // Answering No to the question must send nothing.
            MessageBoxAnswers answerer({QMessageBox::No});
            m_form->bsSkinSpeedButton2->click();
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("确实要删除此股票吗?")});
            QCOMPARE(m_demo.callCount("addmystockcode"), calls);
        }
        {
            MessageBoxAnswers answerer({QMessageBox::Yes, QMessageBox::Ok});
            m_form->bsSkinSpeedButton2->click();
            QCOMPARE(answerer.texts(), QStringList({"确实要删除此股票吗?", "删除自选股成功"}));
        }
        QCOMPARE(lastRequest(), QStringList({"demo", "stock888", "600519", "delete"}));
        // Only the view changes; the service's list and MyStocks after the next fetch agree.
        QVERIFY(!codes(view).contains("600519"));
        QVERIFY(recordCodes().contains("600519"));
        QVERIFY(!CallSoap("getmystockcode", {"demo", "stock888"}).contains("600519"));
        // A refresh of the records fetches the service's list again. Only after it do the records
        // lose the deleted code.
        m_form->RefreshButtonClick();
        QVERIFY(!recordCodes().contains("600519"));

        // Deleting what the service no longer has: its message as a warning.
        m_form->RefreshListButtonClick();
        // A row the service no longer holds, added to the view by hand so that the delete is
        // refused.
        new QTreeWidgetItem(view, {"600519", QStringLiteral("贵州茅台"), "2026-01-01"});
        view->clearSelection();
        view->topLevelItem(view->topLevelItemCount() - 1)->setSelected(true);
        MessageBoxAnswers answerer({QMessageBox::Yes, QMessageBox::Ok});
        m_form->bsSkinSpeedButton2->click();
        QCOMPARE(answerer.texts(), QStringList({"确实要删除此股票吗?", "自选股中没有该股票"}));
        // A refused delete leaves the row in place.
        QVERIFY(codes(view).contains("600519"));
    }

    // The view is rebuilt while a removal waits for the service (the window keeps taking
    // commands meanwhile): the removal goes on without touching the row that is gone.
    void viewRebuiltDuringRemoval()
    {
        {
            // Adds 600519 again after the previous test removed it; the message texts are not
            // checked here.
            MessageBoxAnswers answerer({QMessageBox::Ok});
            answerInput(QStringLiteral("600519"));
            m_form->bsSkinSpeedButton1->click();
        }
        QTreeWidget *view = m_form->MyStockListview;
        const qsizetype row = codes(view).indexOf(QStringLiteral("600519"));
        QVERIFY(row >= 0);
        view->clearSelection();
        view->topLevelItem(static_cast<int>(row))->setSelected(true);

        // Every reply from the demo is now held back 400 ms. The demo answers the control request
        // by echoing the setting first.
        QCOMPARE(m_demo.get("/demo/control?delay=400").left(10), QByteArray("delay=400\n"));
        // Fires at 200 ms, halfway through the delete's wait, and rebuilds the view while the
        // removal is pending.
        QTimer::singleShot(200, m_form.get(), [this] { m_form->RefreshListButtonClick(); });
        MessageBoxAnswers answerer({QMessageBox::Yes, QMessageBox::Ok});
        m_form->bsSkinSpeedButton2->click();
        // The delay is reset before the checks, so the later tests get immediate replies.
        QCOMPARE(m_demo.get("/demo/control?delay=0").left(8), QByteArray("delay=0\n"));
        QCOMPARE(answerer.texts(), QStringList({"确实要删除此股票吗?", "删除自选股成功"}));
        QCOMPARE(lastRequest(), QStringList({"demo", "stock888", "600519", "delete"}));
        // After the removal the view again matches the records, with no row left over.
        QCOMPARE(codes(view), recordCodes());
    }

    void emptyFetchKeepsTheList()
    {
        // A first refresh with the demo account makes the records current before they are saved
        // for comparison.
        m_form->RefreshButtonClick();
        const QStringList before = recordCodes();
        QVERIFY(!before.isEmpty());
        // The demo credentials are restored right after the refresh, before the comparison.
        UserInfo.UserName = QStringLiteral("trial");   // an account without stocks: empty reply
        UserInfo.Password = QStringLiteral("trial");
        m_form->RefreshButtonClick();
        UserInfo.UserName = QStringLiteral("demo");
        UserInfo.Password = QStringLiteral("stock888");
        QCOMPARE(recordCodes(), before);
    }

    // A refusal keeps the list as an empty answer does, rather than shrinking it.
    void failedFetchKeepsTheList()
    {
        m_form->RefreshButtonClick();
        const QStringList before = recordCodes();
        // More than two records are needed, so that losing any of them shows.
        QVERIFY(before.size() > 2);
        UserInfo.Password = QStringLiteral("wrong");   // "FAIL" and the reason
        m_form->RefreshButtonClick();
        UserInfo.Password = QStringLiteral("stock888");
        QCOMPARE(recordCodes(), before);
    }

    // Replies hold lines split by carriage returns and fields split by bars. A line counts only
    // with three fields and a code of exactly six ASCII digits. A first line of "FAIL", in any
    // case, makes the whole reply unusable even when stock lines follow. A reply with no line that
    // counts is unusable too.
    void replyReading_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("two stocks") << QStringLiteral("600036|招商银行|2024-01-02\r000001|平安银行|2024-01-03") << true
                                    << QStringList{"600036", "000001"};
        QTest::newRow("line without fields skipped") << QStringLiteral("600036|招商银行|2024-01-02\r|\r000001|平安银行|2024-01-03")
                                                     << true << QStringList{"600036", "000001"};
        QTest::newRow("fail") << QStringLiteral("FAIL\r用户名或密码错误") << false << QStringList();
        QTest::newRow("malformed line between stocks skipped")
            << QStringLiteral("000001|平安银行|2024-01-03\r600519|茅台\r600036|招商银行|2024-01-02") << true
            << QStringList{"000001", "600036"};
        QTest::newRow("empty") << QStringLiteral(" ") << false << QStringList();
        QTest::newRow("a code that is no stock skipped") << QStringLiteral("600036|招商银行|2024-01-02\rabc|def|notadate")
                                                         << true << QStringList{"600036"};
        QTest::newRow("five and seven digits are no stock")
            << QStringLiteral("60003|五位代码|2024-01-02\r600036|招商银行|2024-01-02\r6000360|七位代码|2024-01-02") << true
            << QStringList{"600036"};
        QTest::newRow("full-width digits are no stock")
            << QStringLiteral("６０００３６|全角代码|2024-01-02\r600036|招商银行|2024-01-02") << true
            << QStringList{"600036"};
        QTest::newRow("fail in lower case, stock lines after it") << QStringLiteral("fail\r600036|招商银行|2024-01-02")
                                                                  << false << QStringList();
        QTest::newRow("no line a stock") << QStringLiteral("60003|五位代码|2024-01-02\rService unavailable") << false
                                         << QStringList();
    }

    void replyReading()
    {
        QFETCH(QString, reply);
        QFETCH(bool, usable);
        QFETCH(QStringList, codes);
        QList<TMyStockRec> records;
        // ReadMyStocks reports whether the reply was usable and fills the list with the lines it
        // kept, in reply order.
        QCOMPARE(ReadMyStocks(reply, records), usable);
        QStringList read;
        for (const TMyStockRec &record : std::as_const(records))
            read.append(record.Code);
        QCOMPARE(read, codes);
    }

private:
    // Both add and delete go through this one operation, so its last request shows either.
    QStringList lastRequest() const { return m_demo.lastRequest(QStringLiteral("addmystockcode")); }

    // Declared first, so the service outlives the folder and the form built from it.
    DemoService m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TMyStockForm> m_form;
};

QTEST_MAIN(MyStockFormTest)
#include "tst_MyStockForm.moc"
