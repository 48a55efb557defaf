// The stock-code entry, the diagnosis page and the Hong Kong page, in the real main window
// after a real login against the demo service (its clock fixed on a weekday afternoon, so
// that both markets have minute records): the search rules of the three code boxes, the
// suggestion list and its keys, opening stocks with their rating counts and signals, and the
// Hong Kong window with its code box, trade list, time labels and gated refresh.
//
// With TESSIVAL_SHOT_DIR set, the two pages are also saved there as pictures.

#include "LoggedInWindow.h"
#include "charts/DayChartGrid.h"
#include "charts/Canvas.h"
#include "charts/HeaderGrid.h"
#include "charts/fUtils.h"
#include "charts/DrawHKStockUnit.h"
#include "charts/MyStockUnit.h"
#include "charts/QuoteRows.h"
#include "charts/RatingChart.h"
#include "charts/TickChart.h"
#include "charts/TickTimeTicker.h"
#include "mainwindow/DiagnosisPage.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/ReportBrowser.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/Error.h"
#include "platform/ShortDate.h"
#include "service/CodeEntryRules.h"
#include "service/CodeTable.h"
#include "service/GetCodeThread.h"
#include "service/ShareUnit.h"
#include "service/UserInfo.h"
#include "support/DemoService.h"
#include "support/GlyphInk.h"
#include "support/LoginDriver.h"
#include "support/MessageBoxAnswers.h"
#include "support/NamedPipe.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString UnknownCode = QStringLiteral("股票代码不存在，请重新输入");



QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// Notes the number of every search answer the main window receives, before it handles it.
class AnswerLog : public QObject
{
public:
    explicit AnswerLog(QObject *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~AnswerLog() override { m_window->removeEventFilter(this); }
    bool received(quint64 sequence) const { return m_sequences.contains(sequence); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == WM_STOCKMATCHES)
            m_sequences.append(static_cast<const TStockMatchesEvent *>(event)->Sequence);
        return false;
    }

private:
    QObject *m_window;
    QList<quint64> m_sequences;
};

// The rectangle of a widget in the coordinates of the window it lies in.
QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

} // namespace

class TestDiagnosisPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void ratingChartEmptyBeforeAnyCounts();
    void searchRules_data();
    void searchRules();
    void suggestionLineTexts_data();
    void suggestionLineTexts();
    void arrowKeysStopAtTheEnds();
    void enterTakesTheLineAndOpensIt();
    void unknownCodeIsNotReplacedByOldLines();
    void lateAnswersAreNotShown();
    void olderSearchIsNotShownWhileTheNewestRuns();
    void panelSitsUnderItsBox_data();
    void panelSitsUnderItsBox();
    void hongKongPrefix_data();
    void hongKongPrefix();

    void emptyDiagStockCodeOpensDefault();
    void indexLabelOpensItsIndex();
    void unknownCodeWarnsAndKeepsTheChart();
    void ratingCounts_data();
    void ratingCounts();
    void ratingRepliesOfTheDemo();
    void lateRatingReplyIsDropped();
    void signalsSwitchTheMarks();
    void longNameKeepsCodeAndBrackets();
    void myStocksLine();
    void keysReachTheDayChart();

    void hongKongButtonCreatesOneWindow();
    void hongKongMinutePage();
    void hongKongCodeBox();
    void hongKongRefreshFollowsThePage();

    void thingInTheWayOfACacheFile_data();
    void thingInTheWayOfACacheFile();

private:
    // The requests of the chart windows' loaders (the ticker's requests run meanwhile).
    int quoteCalls() const;
    // Shows the page of the named code box (CodeInput, SearchKey or HqStockCode) and returns it.
    QLineEdit *openBox(const QString &box);
    void typeInto(QLineEdit *box, const QString &text);
    void waitForLines();
    void saveShot(const QString &name);

    LoggedInWindow m_window;
};

void TestDiagnosisPage::initTestCase()
{
    QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon()));
    QVERIFY(CodeTable.size() > 3000);
    QVERIFY(HKCodeTable.size() > 400);
    QVERIFY(m_window.answers->texts().isEmpty());
}

void TestDiagnosisPage::cleanupTestCase()
{
    m_window.stop();
}

void TestDiagnosisPage::init()
{
    m_window.form->StockListPnl->hide();
    m_window.form->StockList->clear();
}

// The diagnosis page's first opening, with a code that names no stock: no counts have come, and
// the rating chart shows none, neither in its title nor anywhere above its plot.
void TestDiagnosisPage::ratingChartEmptyBeforeAnyCounts()
{
    QVERIFY(!DrawStockForm);
    const qsizetype warnings = m_window.answers->texts().size();
    DiagStockCode = QStringLiteral("SH699999");
    m_window.form->StockHelpProcc();
    QCOMPARE(m_window.answers->texts().size(), warnings + 1);
    QCOMPARE(m_window.answers->texts().last(), UnknownCode);
    QVERIFY(DrawStockForm);
    TRatingChart *chart = DrawStockForm->rpchart;
    QCOMPARE(chart->Title(), QString());
    chart->replot();
    const QImage picture = chart->grab().toImage();
    const int plotTop = chart->axisRect()->outerRect().top();
    QVERIFY(plotTop > 4);
    const QRgb ground = picture.pixel(1, 1);
    const QRect aboveThePlot(0, 0, picture.width(), plotTop);
    QVERIFY(GlyphInk::mask(picture, aboveThePlot, [ground](QRgb pixel) { return pixel != ground; }).isNull());
}

int TestDiagnosisPage::quoteCalls() const
{
    return m_window.demo->callCount(QStringLiteral("getquotazip")) + m_window.demo->callCount(QStringLiteral("getkquotazip"))
        + m_window.demo->callCount(QStringLiteral("getquotazipbyindex"));
}

QLineEdit *TestDiagnosisPage::openBox(const QString &box)
{
    if (box == QLatin1String("CodeInput")) {
        m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
        return DrawHKStockForm->CodeInput;
    }
    if (box == QLatin1String("SearchKey")) {
        m_window.form->showPage(m_window.form->DocPage);
        return m_window.form->SearchKey;
    }
    m_window.form->command(QStringLiteral("N32"))->trigger();
    return m_window.form->HqStockCode;
}

void TestDiagnosisPage::typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QApplication::processEvents();
    box->clear();
    QTest::keyClicks(box, text);
}

void TestDiagnosisPage::waitForLines()
{
    QTRY_VERIFY(m_window.form->StockListPnl->isVisible() && m_window.form->StockList->count() > 0);
}

void TestDiagnosisPage::saveShot(const QString &name)
{
    const QString folder = qEnvironmentVariable("TESSIVAL_SHOT_DIR");
    if (folder.isEmpty())
        return;
    // Charts replot on the next pass of the event loop, as they do in front of a user.
    QCoreApplication::processEvents();
    QVERIFY(m_window.form->grab().toImage().save(folder + u'/' + name));
}

// --- the entry -----------------------------------------------------------------------------

void TestDiagnosisPage::searchRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<QString>("firstLineStart");   // for a search: how its first line begins
    QTest::addColumn<QString>("before");           // already in the box
    QTest::newRow("60") << "HqStockCode" << "60" << false << "" << "";
    QTest::newRow("600") << "HqStockCode" << "600" << true << "600" << "";
    QTest::newRow("600 in the report box") << "SearchKey" << "600" << true << "600" << "";
    QTest::newRow("SH600000 pasted") << "HqStockCode" << "SH600000" << false << "" << "";
    QTest::newRow("two Chinese characters") << "HqStockCode" << "浦发" << true << "600000 SH600000 浦发" << "";
    QTest::newRow("four Chinese characters") << "HqStockCode" << "浦发银行" << false << "" << "";
    QTest::newRow("Hong Kong 0001") << "CodeInput" << "0001" << true << "0001 HKHK0001 长江实业" << "";
    QTest::newRow("Hong Kong fifth character") << "CodeInput" << "1" << false << "" << "0001";
}

void TestDiagnosisPage::searchRules()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, searches);
    QFETCH(QString, firstLineStart);
    QFETCH(QString, before);
    QLineEdit *edit = openBox(box);
    m_window.form->StockListPnl->hide();
    edit->setFocus();
    QApplication::processEvents();
    QCOMPARE(FocusedCodeEdit.data(), edit);
    edit->clear();
    edit->insert(before);
    const quint64 searches0 = TGetCodeThread::LatestSequence();
    if (text.startsWith(QLatin1String("SH")) || text.at(0).unicode() > 0x80)
        edit->insert(text);   // pasted, or committed by the input method, at once
    else
        QTest::keyClicks(edit, text);
    QCOMPARE(TGetCodeThread::LatestSequence() > searches0, searches);
    if (!searches)
        return;
    waitForLines();
    QVERIFY2(m_window.form->StockList->item(0)->text().startsWith(firstLineStart), qPrintable(m_window.form->StockList->item(0)->text()));
    QCOMPARE(m_window.form->StockList->currentRow(), 0);
    // Each line reads simcode, code and name of a row of the market's table.
    const TarrayRecord &table = box == QLatin1String("CodeInput") ? HKCodeTable : CodeTable;
    for (const QString &line : listLines(m_window.form->StockList)) {
        const QStringList parts = line.split(u' ');
        QVERIFY(parts.size() >= 3);
        TCodeRecord record;
        if (&table == &HKCodeTable)
            FindHKCode(parts.at(1), QStringLiteral("code"), record);
        else
            FindCode(parts.at(1), QStringLiteral("code"), record);
        QCOMPARE(line, CodeEntryRules::SuggestionLine(record));
    }
}

void TestDiagnosisPage::suggestionLineTexts_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("SearchKey") << "SearchKey" << "600000" << "600000 ";
    QTest::newRow("HqStockCode") << "HqStockCode" << "600000" << "SH600000";
    QTest::newRow("CodeInput") << "CodeInput" << "0005" << "HKHK0005";
}

void TestDiagnosisPage::suggestionLineTexts()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QLineEdit *edit = openBox(box);
    typeInto(edit, typed);
    waitForLines();
    // A single click takes the line and leaves the list open; a double click also closes it.
    const QRect first = m_window.form->StockList->visualItemRect(m_window.form->StockList->item(0));
    QTest::mouseClick(m_window.form->StockList->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(edit->text(), written);
    QVERIFY(m_window.form->StockListPnl->isVisible());
    {
        const QSignalBlocker quiet(edit);   // emptying the Hong Kong box would close the list
        edit->clear();
    }
    QTest::mouseDClick(m_window.form->StockList->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(edit->text(), written);
    QVERIFY(!m_window.form->StockListPnl->isVisible());
}

void TestDiagnosisPage::arrowKeysStopAtTheEnds()
{
    m_window.form->showPage(m_window.form->DocPage);
    typeInto(m_window.form->SearchKey, QStringLiteral("6000"));
    waitForLines();
    const int count = m_window.form->StockList->count();
    QVERIFY(count >= 2);
    m_window.form->Reports->RetAll->setChecked(true);
    QTest::keyClick(m_window.form->SearchKey, Qt::Key_Up);
    QCOMPARE(m_window.form->StockList->currentRow(), 0);
    QVERIFY(!m_window.form->Reports->RetAll->isChecked());   // any key unchecks it
    QTest::keyClick(m_window.form->SearchKey, Qt::Key_Down);
    QCOMPARE(m_window.form->StockList->currentRow(), 1);
    for (int i = 0; i < count + 2; ++i)
        QTest::keyClick(m_window.form->SearchKey, Qt::Key_Down);
    QCOMPARE(m_window.form->StockList->currentRow(), count - 1);
    QTest::keyClick(m_window.form->SearchKey, Qt::Key_Up);
    QCOMPARE(m_window.form->StockList->currentRow(), count - 2);
    QCOMPARE(CodeEntryRules::SelectionAfterKey(-1, 3, true), -1);   // nothing selected moves nothing
}

void TestDiagnosisPage::enterTakesTheLineAndOpensIt()
{
    // With the Hong Kong window in existence, as after any visit of its page.
    m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
    m_window.form->command(QStringLiteral("N32"))->trigger();
    typeInto(m_window.form->HqStockCode, QStringLiteral("000002"));
    waitForLines();
    QTest::keyClick(m_window.form->HqStockCode, Qt::Key_Return);
    QVERIFY(!m_window.form->StockListPnl->isVisible());
    QCOMPARE(m_window.form->HqStockCode->text(), QStringLiteral("SZ000002"));
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SZ000002"));

    // The box keeps the keyboard: a second code typed there and Enter open that code, and a
    // line clicked after it is written into it.
    QVERIFY(m_window.form->HqStockCode->hasFocus());
    m_window.form->HqStockCode->selectAll();
    QTest::keyClicks(m_window.form->HqStockCode, QStringLiteral("600036"));
    QCOMPARE(m_window.form->HqStockCode->text(), QStringLiteral("600036"));
    waitForLines();
    QTest::keyClick(m_window.form->HqStockCode, Qt::Key_Return);
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SH600036"));
    m_window.form->HqStockCode->selectAll();
    QTest::keyClicks(m_window.form->HqStockCode, QStringLiteral("000001"));
    waitForLines();
    const QString line = m_window.form->StockList->item(0)->text();
    const QRect first = m_window.form->StockList->visualItemRect(m_window.form->StockList->item(0));
    QTest::mouseClick(m_window.form->StockList->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(m_window.form->HqStockCode->text(), CodeEntryRules::TextForBox(line, CodeEntryRules::CodeBox::HqStockCode));
    QVERIFY(DrawHKStockForm->CodeInput->text().isEmpty());
}

void TestDiagnosisPage::unknownCodeIsNotReplacedByOldLines()
{
    // No code of the table begins with 999.
    QVERIFY(TGetCodeThread::Search(QStringLiteral("999"), QStringLiteral("SHSZ")).isEmpty());
    m_window.form->command(QStringLiteral("N32"))->trigger();
    m_window.form->HqStockCode->setText(QStringLiteral("SZ000001"));
    m_window.form->GoStockHQClick();
    typeInto(m_window.form->HqStockCode, QStringLiteral("600000"));
    waitForLines();

    // The lines of 600000 go as soon as the search for what is typed now has found nothing,
    // so Enter looks up the typed text itself.
    const AnswerLog answers(m_window.form.get());
    typeInto(m_window.form->HqStockCode, QStringLiteral("999999"));
    const quint64 newest = TGetCodeThread::LatestSequence();
    QTRY_VERIFY(answers.received(newest));
    QVERIFY(!m_window.form->StockListPnl->isVisible());
    QCOMPARE(m_window.form->StockList->count(), 0);
    const int warnings = int(m_window.answers->texts().size());
    QTest::keyClick(m_window.form->HqStockCode, Qt::Key_Return);
    QCOMPARE(m_window.answers->texts().size(), warnings + 1);
    QCOMPARE(m_window.answers->texts().last(), UnknownCode);
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SZ000001"));
}

void TestDiagnosisPage::lateAnswersAreNotShown()
{
    m_window.form->command(QStringLiteral("N32"))->trigger();
    typeInto(m_window.form->HqStockCode, QStringLiteral("6000"));
    waitForLines();
    const QStringList shown = listLines(m_window.form->StockList);
    const quint64 newest = TGetCodeThread::LatestSequence();

    // An older search's answer arriving now, and one for the other market: neither replaces it.
    TStockMatchesEvent late(QStringLiteral("SHSZ"), newest - 1, QStringLiteral("0|1|2|"));
    QApplication::sendEvent(m_window.form.get(), &late);
    QCOMPARE(listLines(m_window.form->StockList), shown);
    TStockMatchesEvent otherMarket(QStringLiteral("HK"), newest, QStringLiteral("0|"));
    QApplication::sendEvent(m_window.form.get(), &otherMarket);
    QCOMPARE(listLines(m_window.form->StockList), shown);

    // Indices outside the table are skipped.
    (new TGetCodeThread(QStringLiteral("600"), QStringLiteral("SHSZ")))->deleteLater();
    const quint64 next = TGetCodeThread::LatestSequence();
    TStockMatchesEvent outside(QStringLiteral("SHSZ"), next, QStringLiteral("1|%1|-1|x|").arg(CodeTable.size()));
    QApplication::sendEvent(m_window.form.get(), &outside);
    QCOMPARE(listLines(m_window.form->StockList), QStringList{CodeEntryRules::SuggestionLine(CodeTable.at(1))});
}

void TestDiagnosisPage::olderSearchIsNotShownWhileTheNewestRuns()
{
    m_window.form->command(QStringLiteral("N32"))->trigger();
    const AnswerLog answers(m_window.form.get());
    // The older search ends and answers while the newest has not even started.
    auto *older = new TGetCodeThread(QStringLiteral("600"), QStringLiteral("SHSZ"));
    const quint64 olderNumber = older->Sequence();
    older->start();
    QVERIFY(older->wait(10000));   // it frees itself only once its answer is on its way
    auto *newest = new TGetCodeThread(QStringLiteral("000"), QStringLiteral("SHSZ"));
    QTRY_VERIFY(answers.received(olderNumber));
    QVERIFY(!m_window.form->StockListPnl->isVisible());
    QCOMPARE(m_window.form->StockList->count(), 0);

    newest->start();
    waitForLines();
    QVERIFY(m_window.form->StockList->item(0)->text().startsWith(QStringLiteral("000")));
}

void TestDiagnosisPage::panelSitsUnderItsBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QSize>("window");
    for (const QString &box : {QStringLiteral("SearchKey"), QStringLiteral("HqStockCode")}) {
        QTest::newRow(qPrintable(box + QStringLiteral(", 1400x900"))) << box << QSize(1400, 900);
        QTest::newRow(qPrintable(box + QStringLiteral(", 1000x640"))) << box << QSize(1000, 640);
    }
}

// The list opens on the row just below its box and at the box's left edge, at any window size.
void TestDiagnosisPage::panelSitsUnderItsBox()
{
    QFETCH(QString, box);
    QFETCH(QSize, window);
    TMainForm &form = *m_window.form;
    const QSize before = form.size();
    const auto restore = qScopeGuard([&form, before] { form.resize(before); });
    form.resize(window);
    QTRY_COMPARE(form.size(), window);
    QLineEdit *edit = openBox(box);
    edit->clearFocus();   // entered afresh below, at this size
    typeInto(edit, QStringLiteral("6000"));
    waitForLines();
    const QRect panel = inWindow(form.StockListPnl);
    const QRect field = inWindow(edit);
    QCOMPARE(panel.left(), field.left());
    QCOMPARE(panel.top(), field.bottom() + 1);
}

void TestDiagnosisPage::hongKongPrefix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prefixed");
    QTest::newRow("0001") << "0001" << "HKHK0001";
    QTest::newRow("HK0001") << "HK0001" << "HKHK0001";
    QTest::newRow("hk0001") << "hk0001" << "HKhk0001";
    QTest::newRow("hkhk0001") << "hkhk0001" << "hkhk0001";
    QTest::newRow("HKHK0001") << "HKHK0001" << "HKHK0001";
}

void TestDiagnosisPage::hongKongPrefix()
{
    QFETCH(QString, typed);
    QFETCH(QString, prefixed);
    QCOMPARE(CodeEntryRules::WithHongKongPrefix(typed), prefixed);
}

// --- the diagnosis page --------------------------------------------------------------------

void TestDiagnosisPage::emptyDiagStockCodeOpensDefault()
{
    DiagStockCode.clear();
    m_window.form->command(QStringLiteral("bsSkinSpeedButton5"))->trigger();
    QCOMPARE(m_window.form->FunTabs->currentWidget(), m_window.form->QuotaPage);
    QVERIFY(DrawStockForm);
    QCOMPARE(DrawStockForm->parentWidget(), m_window.form->QuotaSite);
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SH600000"));
    QCOMPARE(DrawStockForm->StockNameText->text(), QStringLiteral("SH600000【浦发银行】"));
    QCOMPARE(m_window.form->HqStockCode->text(), QStringLiteral("SH600000"));
    // The quote came after the "0.0" of the opening.
    QVERIFY(DrawStockForm->xjCaption->text() != QStringLiteral("0.0"));
    QVERIFY(DrawStockForm->State().FData && DrawStockForm->State().FData->GetCount() > 0);
    TDrawStockForm *const created = DrawStockForm;
    m_window.form->command(QStringLiteral("N32"))->trigger();
    QCOMPARE(DrawStockForm, created);
}

void TestDiagnosisPage::indexLabelOpensItsIndex()
{
    m_window.form->showPage(m_window.form->HomePage);
    QTest::mouseClick(m_window.form->SZIndexText, Qt::LeftButton);
    QCOMPARE(m_window.form->FunTabs->currentWidget(), m_window.form->QuotaPage);
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SZ399001"));
    QVERIFY(DiagStockCode.isEmpty());
    // The Hang Seng value opens nothing.
    m_window.form->showPage(m_window.form->HomePage);
    QTest::mouseClick(m_window.form->HSIIndexText, Qt::LeftButton);
    QCOMPARE(m_window.form->FunTabs->currentWidget(), m_window.form->HomePage);
}

void TestDiagnosisPage::unknownCodeWarnsAndKeepsTheChart()
{
    DiagStockCode = QStringLiteral("SH600000");
    m_window.form->StockHelpProcc();
    const int warnings = int(m_window.answers->texts().size());
    m_window.form->HqStockCode->setText(QStringLiteral("SH699999"));
    QTest::mouseClick(m_window.form->GoStockHQ, Qt::LeftButton);
    QCOMPARE(m_window.answers->texts().size(), warnings + 1);
    QCOMPARE(m_window.answers->texts().last(), UnknownCode);
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SH600000"));
    QCOMPARE(DrawStockForm->xjCaption->text(), QStringLiteral("0.0"));
    // An empty box only hides the list.
    m_window.form->StockListPnl->show();
    m_window.form->HqStockCode->clear();
    QTest::mouseClick(m_window.form->GoStockHQ, Qt::LeftButton);
    QVERIFY(!m_window.form->StockListPnl->isVisible());
    QCOMPARE(m_window.answers->texts().size(), warnings + 1);
}

void TestDiagnosisPage::ratingCounts_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("sell");
    QTest::newRow("3|1|0") << "3|1|0" << true << "买入:3 观望:1 卖出:0" << 0.0;
    QTest::newRow("3|1") << "3|1" << false << "" << 0.0;
    QTest::newRow("blanks and an empty field") << " 3|| 1|2" << true << "买入:3 观望:1 卖出:2" << 2.0;
    QTest::newRow("not numbers") << "暂无|1|nan" << true << "买入:暂无 观望:1 卖出:nan" << 0.0;
    QTest::newRow("four fields") << "1|2|3|4" << false << "" << 0.0;
    QTest::newRow("empty") << "" << false << "" << 0.0;
    QTest::newRow("line break at the end") << "3|1|2\r\n" << true << "买入:3 观望:1 卖出:2" << 2.0;
    // The same bound as the ranking page's rating cells: 16 characters a count at most.
    QTest::newRow("a count of 16 characters") << "3|1|0000000000000012" << true
                                              << "买入:3 观望:1 卖出:0000000000000012" << 12.0;
    QTest::newRow("a count of 17 characters") << "3|1|00000000000000012" << false << "" << 0.0;
}

void TestDiagnosisPage::ratingCounts()
{
    QFETCH(QString, reply);
    QFETCH(bool, read);
    QFETCH(QString, title);
    QFETCH(double, sell);
    const std::optional<DiagnosisPage::RatingCounts> counts = DiagnosisPage::ReadRatingCounts(reply);
    QCOMPARE(counts.has_value(), read);
    if (!counts)
        return;
    QCOMPARE(DiagnosisPage::RatingTitle(*counts), title);
    QCOMPARE(counts->heights[2], sell);
}

void TestDiagnosisPage::ratingRepliesOfTheDemo()
{
    DiagStockCode = QStringLiteral("SH600000");
    m_window.form->StockHelpProcc();
    const QString reply = CallSoap(QStringLiteral("calrep"), {UserInfo.UserName, UserInfo.Password, QStringLiteral("SH600000")});
    const QStringList fields = reply.split(u'|');
    QCOMPARE(fields.size(), 3);
    const QString title = QStringLiteral("买入:%1 观望:%2 卖出:%3").arg(fields.at(0), fields.at(1), fields.at(2));
    QCOMPARE(DrawStockForm->rpchart->Title(), title);
    QCOMPARE(DrawStockForm->rpchart->rpwall[0]->data()->at(0)->value, fields.at(0).toDouble());

    // Two fields are no counts: the page shows none, rather than those of the stock before.
    m_window.form->HqStockCode->setText(QStringLiteral("SZ000002"));
    m_window.form->GoStockHQClick();
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SZ000002"));
    QCOMPARE(DrawStockForm->rpchart->Title(), QString());
    for (QCPBars *bar : DrawStockForm->rpchart->rpwall)
        QVERIFY(bar->data()->isEmpty());

    // Fields that are not numbers: bars of height 0 under their own text.
    m_window.form->HqStockCode->setText(QStringLiteral("000858"));   // found by its simcode
    m_window.form->GoStockHQClick();
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SZ000858"));
    QCOMPARE(DrawStockForm->rpchart->Title(), QStringLiteral("买入:暂无 观望:暂无 卖出:暂无"));
    for (QCPBars *bar : DrawStockForm->rpchart->rpwall)
        QCOMPARE(bar->data()->at(0)->value, 0.0);
}

void TestDiagnosisPage::lateRatingReplyIsDropped()
{
    const auto titleOf = [](const QString &code) {
        const QStringList fields =
            CallSoap(QStringLiteral("calrep"), {UserInfo.UserName, UserInfo.Password, code}).split(u'|');
        return fields.size() == 3 ? QStringLiteral("买入:%1 观望:%2 卖出:%3").arg(fields.at(0), fields.at(1), fields.at(2))
                                  : QString();
    };
    const QString first = QStringLiteral("SH600000");
    const QString firstTitle = titleOf(first);
    QVERIFY(!firstTitle.isEmpty());
    // A second stock whose counts differ from the first one's.
    QString second;
    QString secondTitle;
    for (const QString &code : {QStringLiteral("SH600036"), QStringLiteral("SZ000001"), QStringLiteral("SH601398"),
                                QStringLiteral("SH600519"), QStringLiteral("SZ000333")}) {
        secondTitle = titleOf(code);
        if (!secondTitle.isEmpty() && secondTitle != firstTitle) {
            second = code;
            break;
        }
    }
    QVERIFY(!second.isEmpty());
    DiagStockCode = QStringLiteral("SZ000001");
    m_window.form->StockHelpProcc();

    // The service holds the first stock's counts back. Once that request has reached it, the
    // second stock is opened and answered at once; then the first answer is let go, late.
    const int asked = m_window.demo->callCount(QStringLiteral("calrep"));
    QVERIFY(m_window.demo->setUnanswered({QStringLiteral("calrep")}));
    const auto answerAll = qScopeGuard([this] {
        m_window.demo->setUnanswered({});
        m_window.demo->releaseHeld({QStringLiteral("calrep")});
    });
    bool switched = false;
    bool released = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (switched || m_window.demo->callCount(QStringLiteral("calrep")) <= asked)
            return;
        switched = true;
        poll.stop();
        QVERIFY(m_window.demo->setUnanswered({}));
        m_window.form->HqStockCode->setText(second);
        m_window.form->GoStockHQClick();
        released = m_window.demo->releaseHeld({QStringLiteral("calrep")});
    });
    poll.start();
    m_window.form->HqStockCode->setText(first);
    m_window.form->GoStockHQClick();
    poll.stop();
    QVERIFY(switched);
    QVERIFY(released);
    QCOMPARE(DrawStockForm->State().FCode, second);
    QCOMPARE(DrawStockForm->rpchart->Title(), secondTitle);
}

void TestDiagnosisPage::signalsSwitchTheMarks()
{
    DiagStockCode = QStringLiteral("SH600000");
    m_window.form->StockHelpProcc();
    DrawStockForm->QuotaPage->setCurrentIndex(1);
    QList<QImage> charts;
    const QList<QPair<QString, QPushButton *>> buttons{{QStringLiteral("SB1"), m_window.form->SB1Button},
                                                       {QStringLiteral("SB2"), m_window.form->SB2Button},
                                                       {QStringLiteral("SB3"), m_window.form->SB3Button},
                                                       {QStringLiteral("SB4"), m_window.form->SB4Button}};
    for (const auto &[name, button] : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(DrawStockForm->State().FSignalName, name);
        QCOMPARE(DrawStockForm->QuotaPage->currentIndex(), 0);
        QCOMPARE(DrawStockForm->TechFlagStr->text(), button->text());
        charts.append(DrawStockForm->GRID->grab().toImage());
    }
    // Each signal marks other days.
    for (int i = 1; i < charts.size(); ++i)
        QVERIFY2(charts.at(i) != charts.at(i - 1), qPrintable(QString::number(i)));
    // The menus open the page first and then choose, also before the page was opened.
    m_window.form->showPage(m_window.form->HomePage);
    m_window.form->command(QStringLiteral("KDJ1"))->trigger();
    QCOMPARE(m_window.form->FunTabs->currentWidget(), m_window.form->QuotaPage);
    QCOMPARE(DrawStockForm->State().FSignalName, QStringLiteral("SB4"));
    QCOMPARE(DrawStockForm->TechFlagStr->text(), QStringLiteral("大富翁诊断"));
    m_window.form->command(QStringLiteral("N20"))->trigger();
    QCOMPARE(DrawStockForm->State().FSignalName, QStringLiteral("SB1"));
    saveShot(QStringLiteral("diagnosis-page.png"));
}

// A name too long for the quote box's title and the header's name cell is cut at its end: the
// title keeps the code and both brackets, the cell shows the name's first characters.
void TestDiagnosisPage::longNameKeepsCodeAndBrackets()
{
    const QString code = QStringLiteral("SZ002199");
    TCodeRecord record;
    FindCode(code, QStringLiteral("code"), record);
    QVERIFY2(record.name.size() >= 10, qPrintable(record.name));   // the demo's long registered name
    DiagStockCode = code;
    m_window.form->StockHelpProcc();
    QCOMPARE(DrawStockForm->State().FCode, code);

    // The title: code, the start of the name, both brackets, all within the label.
    QLabel *title = DrawStockForm->StockNameText;
    const QString shown = title->text();
    QVERIFY2(shown.startsWith(code + QStringLiteral("【")) && shown.endsWith(QStringLiteral("】")), qPrintable(shown));
    const QString name = shown.mid(code.size() + 1).chopped(1);
    QVERIFY2(name.endsWith(u'…') && name.size() > 4 && record.name.startsWith(name.chopped(1)), qPrintable(shown));
    QVERIFY(title->fontMetrics().horizontalAdvance(shown) <= title->contentsRect().width());
    const QImage label = title->grab().toImage();
    const QRgb ground = label.pixel(0, 0);
    const QImage ink = GlyphInk::mask(label, label.rect().adjusted(1, 0, -1, 0), [ground](QRgb pixel) { return pixel != ground; });
    QVERIFY(!ink.isNull());
    // The text ends short of both edges: nothing of it is cut off.
    const QImage whole = GlyphInk::mask(label, label.rect(), [ground](QRgb pixel) { return pixel != ground; });
    QCOMPARE(whole.size(), ink.size());

    // The header's name cell begins with the name's first character.
    THeaderGrid *header = DrawStockForm->Header;
    QCOMPARE(header->Cells.at(0), record.name);
    const QImage cells = header->grab().toImage();
    const QRect cell = header->CellRect(0);
    const QRgb yellow = ColorFromTColor(clYellow).rgb();
    const auto isYellow = [yellow](QRgb pixel) { return (pixel | 0xFF000000) == (yellow | 0xFF000000); };
    int first = -1;
    for (int x = cell.left(); x <= cell.right() && first < 0; ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (isYellow(cells.pixel(x, y))) {
                first = x;
                break;
            }
        }
    }
    QVERIFY(first > cell.left());   // not cut at the cell's left edge
    const QFont font = FontForHeight(TextFonts[0], 12);
    const QString initial = record.name.left(1);
    const QImage drawn = GlyphInk::mask(
        cells, QRect(first, cell.top(), QFontMetrics(font).horizontalAdvance(initial), cell.height()), isYellow);
    const double mismatch = GlyphInk::mismatch(drawn, GlyphInk::alone(initial, font));
    QVERIFY2(mismatch <= 0.1, qPrintable(QString::number(mismatch)));
    saveShot(QStringLiteral("diagnosis-long-name.png"));
}

void TestDiagnosisPage::myStocksLine()
{
    m_window.form->showPage(m_window.form->HomePage);
    m_window.form->showPage(m_window.form->QuotaPage);
    QVERIFY(m_window.form->zdzxg->count() >= 2);
    QCOMPARE(m_window.form->zdzxg->itemText(0), QStringLiteral(" 自选股"));
    QCOMPARE(m_window.form->zdzxg->currentIndex(), 0);
    QCOMPARE(m_window.form->zdzxg->count(), MyStocks.size() + 1);
    const int line = m_window.form->zdzxg->findText(QStringLiteral("600000"), Qt::MatchStartsWith);
    QVERIFY(line > 0);
    DrawStockForm->LoadStock(QStringLiteral("SZ000001"));
    m_window.form->zdzxg->setCurrentIndex(line);
    QCOMPARE(m_window.form->HqStockCode->text(), QStringLiteral("600000  "));
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SH600000"));
}

void TestDiagnosisPage::keysReachTheDayChart()
{
    DiagStockCode = QStringLiteral("SH600000");
    m_window.form->StockHelpProcc();
    DrawStockForm->QuotaPage->setCurrentIndex(0);
    m_window.form->showPage(m_window.form->DocPage);
    m_window.form->StockListPnl->hide();
    m_window.form->SearchKey->setFocus();
    QApplication::processEvents();
    const int cursor = DrawStockForm->State().FCursor;
    QTest::keyClick(m_window.form->SearchKey, Qt::Key_Left);
    QCOMPARE(DrawStockForm->State().FCursor, cursor + 1);
    // Not while the suggestion list shows.
    m_window.form->StockListPnl->show();
    QTest::keyClick(m_window.form->SearchKey, Qt::Key_Left);
    QCOMPARE(DrawStockForm->State().FCursor, cursor + 1);
}

// --- the Hong Kong page --------------------------------------------------------------------

void TestDiagnosisPage::hongKongButtonCreatesOneWindow()
{
    QAction *button = m_window.form->command(QStringLiteral("bsSkinSpeedButton7"));
    QVERIFY(button->isEnabled());
    button->trigger();
    TDrawHKStockForm *const window = DrawHKStockForm;
    QVERIFY(window);
    QCOMPARE(m_window.form->FunTabs->currentWidget(), m_window.form->ggpage);
    QCOMPARE(window->parentWidget(), m_window.form->ggsite);
    QCOMPARE(window->State().FCode, QStringLiteral("HKHK0001"));
    QCOMPARE(window->StockNameText->text(), QStringLiteral("0001【长江实业】"));
    QCOMPARE(window->State().FBarWidth, 6);
    QVERIFY(window->CodeInput->text().isEmpty());
    QCOMPARE(FocusedCodeEdit.data(), window->CodeInput);

    window->LoadStock(QStringLiteral("HKHK0005"));
    const int quotes = m_window.demo->callCount(QStringLiteral("getquotazip"));
    button->trigger();
    QCOMPARE(DrawHKStockForm, window);
    QCOMPARE(window->State().FCode, QStringLiteral("HKHK0001"));
    QCOMPARE(m_window.demo->callCount(QStringLiteral("getquotazip")), quotes + 1);
    QVERIFY(window->RefreshTimer->isActive());
}

void TestDiagnosisPage::hongKongMinutePage()
{
    m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
    TDrawHKStockForm &window = *DrawHKStockForm;
    QVERIFY(!window.Panel4->isVisible());
    QTest::mouseClick(window.TkShow, Qt::LeftButton);
    QCOMPARE(window.QuotaPage->currentIndex(), 1);
    QVERIFY(window.Panel4->isVisible());
    QCOMPARE(window.Panel4->height(), 160);

    // A reply of 25 rows (the minutes after the first ones held): the trade list shows its
    // rows 15 to 24.
    const TArrayTikData &ticks = window.State().FTicks;
    const qsizetype day = ticks.size();
    QVERIFY(day > 25);
    window.State().FTicks.resize(day - 25);
    window.RefreshTimerTimer();
    QCOMPARE(ticks.size(), day);
    const QStringList lines = window.mbcj->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.first(), QuoteRows::TradeLine(ticks.at(ticks.size() - 10)));
    QCOMPARE(lines.last(), QuoteRows::TradeLine(ticks.last()));

    // 14:35 is drawn at 12:35, and the time axis writes 14:35 there again.
    int at1435 = -1;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        if (DayNumber::toDateTime(ticks.at(i).Time).time().toString(QStringLiteral("hh:mm")) == QLatin1String("14:35"))
            at1435 = int(i);
    }
    QVERIFY(at1435 >= 0);
    const double key = window.TickChart->PriceSer->data()->at(at1435)->key;
    QCOMPARE(DayNumber::toDateTime(key).time().toString(QStringLiteral("hh:mm")), QStringLiteral("12:35"));
    TTickTimeTicker ticker(HongKongMarket());
    const double today = DayNumber::fromDateTime(QDateTime(Clock::today(), QTime(0, 0)));
    QVector<double> ticks15;
    QVector<double> subTicks;
    QVector<QString> labels;
    ticker.generate(QCPRange(today + 12.25 / 24, today + 12.8 / 24), QLocale::c(), u'g', 6, ticks15, &subTicks, &labels);
    QVERIFY(labels.contains(QStringLiteral("12:30")));   // 12:31 and before stay
    QVERIFY(labels.contains(QStringLiteral("14:45")));   // 12:45 is 14:45
    QVERIFY(!labels.contains(QStringLiteral("12:45")));

    // The price axis reaches the bottom of the chart.
    QCOMPARE(HongKongMarket().PriceAxisEnd, 1.0);
    saveShot(QStringLiteral("hongkong-minute.png"));

    // F5 in the code box goes back to the day page, which hides the trade list.
    window.CodeInput->setFocus();
    QTest::keyClick(window.CodeInput, Qt::Key_F5);
    QCOMPARE(window.QuotaPage->currentIndex(), 0);
    QVERIFY(!window.Panel4->isVisible());
    QCOMPARE(window.Panel4->height(), 0);
}

void TestDiagnosisPage::hongKongCodeBox()
{
    m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
    TDrawHKStockForm &window = *DrawHKStockForm;
    window.CodeInput->setFocus();
    QApplication::processEvents();

    // "0005" and Enter with the list hidden: looked up as HKHK0005.
    window.CodeInput->insert(QStringLiteral("0005"));
    waitForLines();   // the search that the text started has answered
    m_window.form->StockListPnl->hide();
    QTest::keyClick(window.CodeInput, Qt::Key_Return);
    QCOMPARE(window.State().FCode, QStringLiteral("HKHK0005"));
    QVERIFY(window.CodeInput->text().isEmpty());

    // Enter while a line is selected: the box takes it first.
    m_window.form->StockListPnl->hide();
    typeInto(window.CodeInput, QStringLiteral("001"));
    waitForLines();
    const QString line = m_window.form->StockList->item(0)->text();
    QTest::keyClick(window.CodeInput, Qt::Key_Return);
    QCOMPARE(window.State().FCode, QStringLiteral("HKHK") + line.left(4));
    QVERIFY(!m_window.form->StockListPnl->isVisible());

    // A lower-case prefix is not found: warning, the stock stays.
    const QString shown = window.State().FCode;
    const int warnings = int(m_window.answers->texts().size());
    window.CodeInput->insert(QStringLiteral("hk0001"));
    window.GoHQClick();
    QCOMPARE(m_window.answers->texts().size(), warnings + 1);
    QCOMPARE(m_window.answers->texts().last(), UnknownCode);
    QCOMPARE(window.State().FCode, shown);
    QVERIFY(window.CodeInput->text().isEmpty());

    // Deleting the whole text hides the list.
    m_window.form->StockListPnl->hide();
    typeInto(window.CodeInput, QStringLiteral("00"));
    waitForLines();
    window.CodeInput->selectAll();
    QTest::keyClick(window.CodeInput, Qt::Key_Delete);
    QCOMPARE(window.CodeInput->text(), QString());
    QVERIFY(!m_window.form->StockListPnl->isVisible());

    // With the list hidden the chart keys reach the day chart.
    window.KShowClick();
    const int cursor = window.State().FCursor;
    QTest::keyClick(window.CodeInput, Qt::Key_Left);
    QCOMPARE(window.State().FCursor, cursor + 1);
}

void TestDiagnosisPage::hongKongRefreshFollowsThePage()
{
    m_window.form->command(QStringLiteral("bsSkinSpeedButton7"))->trigger();
    TDrawHKStockForm &window = *DrawHKStockForm;
    QVERIFY(window.RefreshTimer->isActive());
    QCOMPARE(window.RefreshTimer->interval(), 20000);

    // Another page: the timer stops, and a refresh sends nothing.
    m_window.form->showPage(m_window.form->DocPage);
    QVERIFY(!window.RefreshTimer->isActive());
    const int calls = quoteCalls();
    window.RefreshTimerTimer();
    QCOMPARE(quoteCalls(), calls);
    QVERIFY(!window.RefreshTimer->isActive());

    // Back on the page the timer runs, and each refresh arms it again.
    m_window.form->showPage(m_window.form->ggpage);
    QVERIFY(window.RefreshTimer->isActive());
    window.RefreshTimerTimer();
    QVERIFY(quoteCalls() > calls);
    QVERIFY(window.RefreshTimer->isActive());

    // The diagnosis page's window never runs a timer of its own.
    QVERIFY(DrawStockForm);
    QVERIFY(!DrawStockForm->RefreshTimer->isActive());
}

// --- the quote cache ------------------------------------------------------------------------

void TestDiagnosisPage::thingInTheWayOfACacheFile_data()
{
    QTest::addColumn<bool>("hongKong");
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("row");
    int row = 0;
    for (const bool hongKong : {false, true}) {
        for (const bool pipe : {false, true}) {
            for (const char *extension : {"day", "tik"}) {
                QTest::addRow("%s page, a %s for the %s file", hongKong ? "Hong Kong" : "diagnosis",
                              pipe ? "named pipe" : "directory", extension)
                    << hongKong << pipe << QString::fromLatin1(extension) << row++;
            }
        }
    }
}

// A directory or a named pipe where a stock's day or minute file belongs: opening the stock
// neither waits on it nor shows the previous stock; the stock comes from the service, and what
// shows is what a cache file of it would have shown. The thing in the way stays as it was.
void TestDiagnosisPage::thingInTheWayOfACacheFile()
{
    QFETCH(bool, hongKong);
    QFETCH(bool, pipe);
    QFETCH(QString, extension);
    QFETCH(int, row);
    const bool dayPage = extension == QLatin1String("day");
    // A stock of its own per row, not opened before in this run, so nothing of it is held.
    const TarrayRecord &table = hongKong ? HKCodeTable : CodeTable;
    const TCodeRecord stock = table.at(table.size() / 2 + row);
    const QString previous = hongKong ? QStringLiteral("HKHK0001") : QStringLiteral("SH600000");
    QVERIFY(stock.code != previous);

    QLineEdit *const box = openBox(hongKong ? QStringLiteral("CodeInput") : QStringLiteral("HqStockCode"));
    TDrawStockForm *const chart = hongKong ? static_cast<TDrawStockForm *>(DrawHKStockForm) : DrawStockForm;
    QVERIFY(chart);
    const auto open = [&](const QString &code) {
        box->setText(code);
        // As behind the window's own buttons: an error ends the action without a message.
        try {
            if (hongKong)
                DrawHKStockForm->GoHQClick();
            else
                m_window.form->GoStockHQClick();
        } catch (const Error &) {
        }
    };
    if (dayPage)
        chart->KShowClick();
    else
        chart->TkShowClick();
    open(previous);
    QCOMPARE(chart->State().FCode, previous);
    const QImage previousChart = chart->GRID->grab().toImage();

    const QString place = QStringLiteral("Data/kdata/") + stock.code + u'.' + extension;
    const QString path = m_window.folder->file(place);
    QList<NamedPipe> pipes;
    if (pipe) {
        pipes.append(NamedPipe(path));
        QVERIFY(pipes.first().isPipe());
    } else {
        QVERIFY(QDir().mkpath(path));
        m_window.folder->writeFile(place + QStringLiteral("/own"), "the user's");
    }
    auto removeThing = qScopeGuard([&] {
        if (pipe)
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    });

    const int quotes = m_window.demo->callCount(QStringLiteral("getquotazip"));
    const int days = m_window.demo->callCount(QStringLiteral("getkquotazip"));
    const int minutes = m_window.demo->callCount(QStringLiteral("getquotazipbyindex"));
    QVERIFY2(returnsWithoutBlocking([&] { open(stock.code); }, pipes, 5000), "the open waited on the pipe");
    QCOMPARE(chart->State().FCode, stock.code);
    QVERIFY(chart->xjCaption->text() != QStringLiteral("0.0"));
    QCOMPARE(m_window.demo->callCount(QStringLiteral("getquotazip")), quotes + 1);
    if (dayPage) {
        QCOMPARE(m_window.demo->callCount(QStringLiteral("getkquotazip")), days + 1);
        QCOMPARE(m_window.demo->lastRequest(QStringLiteral("getkquotazip")).value(4), QStringLiteral("0"));
    } else {
        QCOMPARE(m_window.demo->callCount(QStringLiteral("getquotazipbyindex")), minutes + 1);
        QVERIFY(!chart->State().FTicks.isEmpty());
        QCOMPARE(chart->TickChart->PriceSer->dataCount(), int(chart->State().FTicks.size()));
        if (chart->mbcj)
            QCOMPARE(chart->mbcj->toPlainText().split(u'\n').last(), QuoteRows::TradeLine(chart->State().FTicks.last()));
    }
    const QString title = chart->StockNameText->text();
    QVERIFY(title.startsWith((hongKong ? stock.simcode : stock.code) + QStringLiteral("【")));
    const QImage shownChart = chart->GRID->grab().toImage();
    if (dayPage) {
        QVERIFY(chart->State().Count() > 100);
        QVERIFY(shownChart != previousChart);
    }
    const std::shared_ptr<IDataFile> heldDays = chart->State().FData;
    const QByteArray shownDays = heldDays ? QByteArray(heldDays->GetMemory(), heldDays->GetCount() * qsizetype(sizeof(TDayData)))
                                          : QByteArray();
    const TArrayTikData shownMinutes = chart->State().FTicks;

    // The thing in the way as it was.
    if (pipe)
        QVERIFY(pipes.first().isPipe());
    else
        QCOMPARE(m_window.folder->readFile(place + QStringLiteral("/own")), QByteArray("the user's"));
    QCOMPARE(QDir(m_window.folder->file(QStringLiteral("Data/kdata"))).entryList({stock.code + QStringLiteral(".*")},
                                                                               QDir::AllEntries | QDir::System),
             QStringList{stock.code + u'.' + extension});

    // The same stock with the way clear: the cache file the service's answer makes holds what
    // was shown, and the page shows it alike.
    removeThing.dismiss();
    if (pipe)
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QDir(path).removeRecursively());
    open(previous);
    open(stock.code);
    QCOMPARE(chart->StockNameText->text(), title);
    if (dayPage) {
        QCOMPARE(m_window.folder->readFile(place), shownDays);
        QCOMPARE(chart->GRID->grab().toImage(), shownChart);
    } else {
        const QByteArray file = m_window.folder->readFile(place);
        QCOMPARE(file, QByteArray(reinterpret_cast<const char *>(shownMinutes.constData()),
                                  shownMinutes.size() * qsizetype(sizeof(TTikData))));
    }
}

QTEST_MAIN(TestDiagnosisPage)
#include "tst_DiagnosisPage.moc"
