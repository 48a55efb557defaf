/*
 * Tests the desktop MessageBox helpers (warning, information and question) by what each box shows
 * and what each call returns. An application-wide event filter copies a box's title, icon,
 * buttons, default button, background and text format when it is shown, while a ModalAnswerer
 * presses a queued button on the shown box. PageBoxRecorder supplies each box's geometry, screen
 * area and text, and MessageBoxAnswers answers calls from a queue. Each test installs its filter
 * or style sheet before the call and removes it right after, so the application is left as it was
 * found.
 */
#include "desktop/MessageBox.h"
#include "support/MessageBoxAnswers.h"
#include "support/ModalAnswerer.h"
#include "support/PageBoxRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Notes what each message box shows when it appears, before the answerer closes it.
class MessageBoxWatcher : public QObject
{
    Q_OBJECT
public:
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttonTexts;
    QString defaultButtonText;
    QColor background;
    Qt::TextFormat textFormat = Qt::AutoText;

protected:
    // Returns false on every event so the box still receives it. Only Show events on a QMessageBox
    // update the fields, so with several boxes the last one shown wins.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            title = box->windowTitle();
            icon = box->icon();
            buttonTexts.clear();
            for (QAbstractButton *button : box->buttons())
                buttonTexts.append(button->text());
            // Sorting makes the comparison independent of button layout order; the expected lists
            // are written already sorted.
            buttonTexts.sort();
            // With no default button the field becomes an empty string rather than dereferencing
            // null.
            defaultButtonText = box->defaultButton() ? box->defaultButton()->text() : QString();
            // The Window role is where a style sheet's background-color reaches the box, which is
            // what the final comparison checks.
            background = box->palette().color(QPalette::Window);
            textFormat = box->textFormat();
        }
        return false;
    }
};

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void messageBox_data();
    void messageBox();
    void messageTextFromTheServiceIsPlain();
    void boxStaysWithinTheScreen_data();
    void boxStaysWithinTheScreen();
    void answerGivenBeforeTheBoxOpens_data();
    void answerGivenBeforeTheBoxOpens();
};

// answer is the button the answerer presses and expected is the call's result; warning and
// information rows expect false because result keeps its initial value for them.
void TestMessageBox::messageBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    const QStringList ok{QStringLiteral("确定")};
    const QStringList yesNo{QStringLiteral("否"), QStringLiteral("是")};
    QTest::newRow("warning") << "warning" << int(QMessageBox::Ok) << false << int(QMessageBox::Warning) << ok;
    QTest::newRow("information") << "information" << int(QMessageBox::Ok) << false
                                 << int(QMessageBox::Information) << ok;
    QTest::newRow("question yes") << "question" << int(QMessageBox::Yes) << true << int(QMessageBox::Question)
                                  << yesNo;
    QTest::newRow("question no") << "question" << int(QMessageBox::No) << false << int(QMessageBox::Question)
                                 << yesNo;
}

void TestMessageBox::messageBox()
{
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(bool, expected);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);

    // The sheet is set on the application before the box exists so the box is created with it.
    const QString skin = QStringLiteral("QMessageBox { background-color: #102030; }");
    qApp->setStyleSheet(skin);
    MessageBoxWatcher watcher;
    qApp->installEventFilter(&watcher);
    // These checks are about the box on screen, so it is really shown and closed from outside.
    ModalAnswerer answerer({answer});
    const QString text = QStringLiteral("读取股票代码列表出错，请重新启动软件");

    // Stays false unless the question branch runs.
    bool result = false;
    if (kind == u"warning")
        MessageBox::warning(nullptr, text);
    else if (kind == u"information")
        MessageBox::information(nullptr, text);
    else
        result = MessageBox::question(nullptr, text);
    // Cleanup comes before the QCOMPAREs because a failing QCOMPARE returns at once and would
    // leave the filter and skin active for later tests.
    qApp->removeEventFilter(&watcher);
    qApp->setStyleSheet(QString());

    // Exactly one box appeared, and it carried the text unchanged.
    QCOMPARE(answerer.texts(), QStringList{text});
    QCOMPARE(result, expected);
    QCOMPARE(int(watcher.icon), icon);
    QCOMPARE(watcher.buttonTexts, buttons);
    QCOMPARE(watcher.defaultButtonText, kind == u"question" ? QStringLiteral("是") : QStringLiteral("确定"));
    QVERIFY(!watcher.title.isEmpty());
    QCOMPARE(watcher.background, QColor(0x10, 0x20, 0x30));   // the application's skin reached the box
}

void TestMessageBox::messageTextFromTheServiceIsPlain()
{
    // A "FAIL" message is the service's text: markup in it is shown as written, never rendered.
    MessageBoxWatcher watcher;
    qApp->installEventFilter(&watcher);
    // The text format is a property of the box on screen, so it is really shown.
    ModalAnswerer answerer({int(QMessageBox::Ok)});
    // Tags and an image element, so any rich-text handling of the message would show up as a
    // format other than Qt::PlainText.
    const QString text = QStringLiteral("<b>账户</b><img src=\"http://127.0.0.1:1/x.png\">已停用");
    MessageBox::warning(nullptr, text);
    qApp->removeEventFilter(&watcher);
    QCOMPARE(answerer.texts(), QStringList{text});
    QCOMPARE(watcher.textFormat, Qt::PlainText);
}

void TestMessageBox::boxStaysWithinTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shownAsWritten");
    // 500 lines test height and 1000 characters with no break test width; these may be cut, so
    // only their first 10 characters must match.
    QTest::newRow("many short lines") << QStringLiteral("a\n").repeated(500) << false;
    QTest::newRow("one long unbroken word") << QStringLiteral("W").repeated(1000) << false;
    QTest::newRow("a two-line message") << QStringLiteral("读取股票代码列表出错\n请重新启动软件") << true;
}

void TestMessageBox::boxStaysWithinTheScreen()
{
    // The service's messages reach the box as the service wrote them: whatever their shape, the
    // box must fit on the screen, and an ordinary message must read as written.
    QFETCH(QString, text);
    QFETCH(bool, shownAsWritten);
    PageBoxRecorder recorder;
    MessageBox::warning(nullptr, text);
    QCOMPARE(recorder.boxes().size(), 1);
    const PageBoxRecorder::Box box = recorder.boxes().constFirst();
    // On failure the message gives the box size and position against the available area.
    QVERIFY2(box.available.contains(box.geometry),
             QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                 .arg(box.geometry.width()).arg(box.geometry.height())
                 .arg(box.geometry.x()).arg(box.geometry.y())
                 .arg(box.available.width()).arg(box.available.height()).toUtf8());
    if (shownAsWritten)
        QCOMPARE(box.text, text);
    else
        QVERIFY2(box.text.startsWith(text.left(10)), box.text.left(20).toUtf8());   // it opens as written
}

void TestMessageBox::answerGivenBeforeTheBoxOpens_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<bool>>("results");
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // Answers are taken in order, one per question: No then Yes.
    QTest::newRow("answers in line") << QList<int>{no, yes} << QList<bool>{false, true};
    // The second question finds the queue empty and gets its default, Yes, so the result is true.
    QTest::newRow("none left: the default") << QList<int>{no} << QList<bool>{false, true};
    // Cancel is not a button of a question box, so the first question also falls back to Yes.
    QTest::newRow("not a button of the box: the default") << QList<int>{int(QMessageBox::Cancel)}
                                                            << QList<bool>{true, true};
}

void TestMessageBox::answerGivenBeforeTheBoxOpens()
{
    QFETCH(QList<int>, answers);
    QFETCH(QList<bool>, results);
    MessageBoxWatcher watcher;
    qApp->installEventFilter(&watcher);
    QList<bool> answered;
    {
        MessageBoxAnswers answerer(answers);
        answered.append(MessageBox::question(nullptr, QStringLiteral("first")));
        answered.append(MessageBox::question(nullptr, QStringLiteral("second")));
        MessageBox::warning(nullptr, QStringLiteral("third"));
        QCOMPARE(answerer.texts(), (QStringList{"first", "second", "third"}));
        // Questions and warnings carry different titles, so the title shows which helper made each
        // box.
        QCOMPARE(answerer.titles(), (QStringList{"确认", "确认", "警告"}));
        QCOMPARE(answerer.buttonTexts().value(2), QStringList{"确定"});
    }
    qApp->removeEventFilter(&watcher);
    QCOMPARE(answered, results);
    // The watcher's title is only set on a Show event, so empty means the answerer handled all
    // three calls without showing a box.
    QVERIFY(watcher.title.isEmpty());   // no box was shown
    QVERIFY(MessageBox::recorded().isEmpty());
}

QTEST_MAIN(TestMessageBox)
#include "tst_MessageBox.moc"
