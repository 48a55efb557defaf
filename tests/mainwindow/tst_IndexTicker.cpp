// The index ticker: the four feed lines read into the status-bar labels, and the ticks of the
// main window against the demo's quote feed (its failure modes, the hour window, a feed that
// never answers) and through an HTTP proxy.

#include "mainwindow/IndexFeedRequest.h"
#include "mainwindow/IndexTicker.h"
#include "mainwindow/MainUnit.h"
#include "platform/Clock.h"
#include "service/ShareUnit.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using IndexTicker::LabelState;

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QString Initial = QStringLiteral("0.00 0.00");

QString shSzLine(const QString &code, const QString &reference, const QString &latest)
{
    return code + QStringLiteral("=上证指数,3001.10,") + reference + u',' + latest + QStringLiteral(",3100.00,2990.00");
}

QString hsiLine(const QString &reference, const QString &latest)
{
    return QStringLiteral("hkHSI=HSI,恒生指数,20000.00,") + reference + QStringLiteral(",20100.00,19900.00,") + latest;
}

QString reply(const QStringList &lines)
{
    return lines.join(u'\n') + u'\n';
}

// A one-shot HTTP proxy on loopback: keeps the request it receives and answers with a body.
class LoopbackProxy : public QTcpServer
{
public:
    explicit LoopbackProxy(QByteArray body)
        : m_body(std::move(body))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                              + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
    }

    QByteArray request;

private:
    QByteArray m_body;
};

// Counts its paintings, to see that the window keeps painting.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class IndexTickerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_demo.isRunning());
        m_folder = std::make_unique<TempProgramFolder>(m_demo.baseUrl());
        m_form = std::make_unique<TMainForm>();
    }

    void cleanup()
    {
        m_form->UpdateIndexTimer->stop();
        Clock::reset();
        SysInfo = TSysInfo();
        m_folder->setSetting(QStringLiteral("quotefeedhost"), m_demo.baseUrl());
        QVERIFY(!m_demo.get(QStringLiteral("/demo/feed?mode=normal")).isEmpty());
        // No tick of one case runs into the next: a request that a failing case left running
        // goes with its window, so that the next case starts as the first one did.
        if (m_form->indexFeedRequest()) {
            m_form.reset();
            m_form = std::make_unique<TMainForm>();
            QFAIL("a feed request outlived its case");
        }
    }

    void cleanupTestCase()
    {
        m_form.reset();
    }

    void labelStates_data()
    {
        using States = QList<std::optional<LabelState>>;
        QTest::addColumn<QString>("reply");
        QTest::addColumn<States>("expected");
        const QString sz = shSzLine(QStringLiteral("sz399001"), QStringLiteral("10000.50"), QStringLiteral("10100.75"));
        const QString hs300 = shSzLine(QStringLiteral("sz399300"), QStringLiteral("3500"), QStringLiteral("3400.5"));
        const QString hsi = hsiLine(QStringLiteral("20000"), QStringLiteral("20123.4"));
        const LabelState szState{QStringLiteral("10100.75 ↑100.25"), Red};
        const LabelState hs300State{QStringLiteral("3400.50 ↓99.50"), Green};
        const LabelState hsiState{QStringLiteral("20123.40 ↑123.40"), Red};

        QTest::newRow("latest equal to reference")
            << reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("2345.67"), QStringLiteral("2345.67")), sz, hs300, hsi})
            << States{LabelState{QStringLiteral("2345.67 ↑0.00"), Red}, szState, hs300State, hsiState};
        QTest::newRow("below the reference")
            << reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("2345.67"), QStringLiteral("2300.17")), sz, hs300, hsi})
            << States{LabelState{QStringLiteral("2300.17 ↓45.50"), Green}, szState, hs300State, hsiState};
        QTest::newRow("latest not a number")
            << reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("2345.67"), QStringLiteral("n/a")), sz, hs300, hsi})
            << States{LabelState{QStringLiteral("0.00 ↓2345.67"), Green}, szState, hs300State, hsiState};
        QTest::newRow("three lines")
            << reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("1"), QStringLiteral("2")), sz, hs300})
            << States{};
        QTest::newRow("five lines")
            << reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("1"), QStringLiteral("2")), sz, hs300, hsi, hsi})
            << States{};
        QTest::newRow("six-field Hang Seng line")
            << reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("1"), QStringLiteral("2")), sz, hs300,
                      QStringLiteral("hkHSI=HSI,恒生指数,20000.00,20001.00,20100.00,19900.00")})
            << States{LabelState{QStringLiteral("2.00 ↑1.00"), Red}, szState, hs300State, std::nullopt};
        QTest::newRow("lines at CR, an empty field shifts the rest")
            << (QStringLiteral("sh000001=上证指数,3001,,3000,3010,3100,2990\r") + sz + u'\r' + hs300 + u'\r' + hsi)
            << States{LabelState{QStringLiteral("3010.00 ↑10.00"), Red}, szState, hs300State, hsiState};
    }

    void labelStates()
    {
        QFETCH(QString, reply);
        using States = QList<std::optional<LabelState>>;
        QFETCH(States, expected);
        QCOMPARE(IndexTicker::labelStates(reply), expected);
    }

    // Runs before every other case that ticks: the form has not ticked since its login yet.
    void tickerWaitsForTheMarketHours()
    {
        struct Step
        {
            QDateTime at;
            bool asks;
        };
        const QDate day(2026, 3, 11);
        const Step steps[] = {
            {QDateTime(day, QTime(9, 59, 20)), true},   // the first tick after the login, at any hour
            {QDateTime(day, QTime(9, 59, 29)), false},
            {QDateTime(day, QTime(9, 59, 59)), false},
            {QDateTime(day, QTime(10, 0)), true},
            {QDateTime(day, QTime(10, 0, 5)), true},
            {QDateTime(day, QTime(15, 59, 59)), true},
            {QDateTime(day, QTime(16, 0)), false},
            {QDateTime(day, QTime(23, 30)), false},
            {QDateTime(day.addDays(1), QTime(9, 0)), false},
            {QDateTime(day.addDays(1), QTime(10, 0, 3)), true},
        };
        m_form->UpdateIndexTimer->start();   // as the login does
        for (const Step &step : steps) {
            const QString when = step.at.toString(Qt::ISODate);
            Clock::setFixed(step.at);
            QVERIFY2(m_form->UpdateIndexTimer->isActive(), qPrintable(when + QStringLiteral(": no tick armed")));
            const int asked = feedRequests();
            setLabels(QStringLiteral("x"));
            m_form->UpdateIndexTimerTimer();
            QVERIFY2(tickEnds(), "the tick did not end");
            QVERIFY2(feedRequests() == asked + (step.asks ? 1 : 0), qPrintable(when));
            for (QLabel *label : labels())
                QVERIFY2((label->text() != QStringLiteral("x")) == step.asks, qPrintable(when + u' ' + label->text()));
        }
        QVERIFY(m_form->UpdateIndexTimer->isActive());
    }

    void twoTicksFillTheLabels()
    {
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(11, 0)));
        setLabels(QStringLiteral("x"));
        tick();
        for (QLabel *label : labels())
            QVERIFY2(label->text().contains(QStringLiteral("↑")) || label->text().contains(QStringLiteral("↓")),
                     qPrintable(label->text()));
        QVERIFY(m_form->UpdateIndexTimer->isActive());
        const QString first = m_form->ShIndexText->text();
        tick();
        QCOMPARE(m_form->ShIndexText->text().section(u' ', 0, 0), first.section(u' ', 0, 0));
        QVERIFY(m_form->UpdateIndexTimer->isActive());
    }

    void failuresKeepTheLabels_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<bool>>("changed");
        QTest::newRow("three lines") << "three-lines" << QList<bool>{false, false, false, false};
        QTest::newRow("short Hang Seng line") << "short-hsi" << QList<bool>{true, true, true, false};
        QTest::newRow("status 500") << "error500" << QList<bool>{false, false, false, false};
    }

    void failuresKeepTheLabels()
    {
        QFETCH(QString, mode);
        QFETCH(QList<bool>, changed);
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(14, 30)));
        QVERIFY(!m_demo.get(QStringLiteral("/demo/feed?mode=") + mode).isEmpty());
        setLabels(Initial);
        tick();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(labels().at(i)->text() != Initial, changed.at(i));
        // Within the hour window a failed tick arms the next one as well.
        QVERIFY(m_form->UpdateIndexTimer->isActive());
    }

    void feedThatNeverAnswers()
    {
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(11, 0)));
        QVERIFY(!m_demo.get(QStringLiteral("/demo/feed?mode=hang")).isEmpty());
        PaintCounter window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setLabels(Initial);

        m_form->UpdateIndexTimerTimer();
        QVERIFY(m_form->indexFeedRequest());
        QVERIFY(!m_form->UpdateIndexTimer->isActive());
        // While the tick waits for the feed the window keeps painting.
        const int painted = window.paints;
        window.update();
        QTRY_VERIFY(window.paints > painted);
        QVERIFY(m_form->indexFeedRequest());
        // A timer message during the tick starts no second request.
        m_form->UpdateIndexTimerTimer();
        const IndexFeedRequest *running = m_form->indexFeedRequest();
        QVERIFY(running);

        QVERIFY2(tickEnds(), "the tick did not end");
        for (QLabel *label : labels())
            QCOMPARE(label->text(), Initial);
        QVERIFY(m_form->UpdateIndexTimer->isActive());
    }

    // An answer that never ends or comes a byte a second fails its tick: the bound on the bytes
    // or the deadline of the whole GET ends it, the labels keep their values, and the next tick
    // asks again and shows its answer.
    void endlessOrTricklingFeedFailsTheTick_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("endless") << "endless";
        QTest::newRow("a byte a second") << "trickle";
    }

    void endlessOrTricklingFeedFailsTheTick()
    {
        QFETCH(QString, mode);
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(11, 0)));
        QVERIFY(!m_demo.get(QStringLiteral("/demo/feed?mode=") + mode).isEmpty());
        setLabels(Initial);
        const int asked = feedRequests();

        tick();
        QCOMPARE(feedRequests(), asked + 1);
        for (QLabel *label : labels())
            QCOMPARE(label->text(), Initial);
        QVERIFY(m_form->UpdateIndexTimer->isActive());
        // The client hung up early: of an endless answer it took a few socket buffers' worth
        // at most, of the trickle less than its four lines.
        const qint64 sent = feedAnswerBytes();
        QVERIFY2(sent >= 0 && sent < (mode == QLatin1String("endless") ? qint64(32) << 20 : 800),
                 qPrintable(QString::number(sent)));

        QVERIFY(!m_demo.get(QStringLiteral("/demo/feed?mode=normal")).isEmpty());
        tick();
        QCOMPARE(feedRequests(), asked + 2);
        for (QLabel *label : labels())
            QVERIFY2(label->text().contains(QStringLiteral("↑")) || label->text().contains(QStringLiteral("↓")),
                     qPrintable(label->text()));
    }

    // The feed's answer is bounded in bytes, not only in time: a fast answer without a length is
    // shown up to 8,192 bytes, and one byte more fails the tick.
    void answerAtTheByteBound_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("8,192 bytes") << qint64(8192) << true;
        QTest::newRow("8,193 bytes") << qint64(8193) << false;
    }

    void answerAtTheByteBound()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, shown);
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(11, 0)));
        QVERIFY(!m_demo.get(QStringLiteral("/demo/feed?mode=sized&bytes=%1").arg(bytes)).isEmpty());
        setLabels(Initial);

        tick();
        QCOMPARE(feedAnswerBytes(), bytes);
        for (QLabel *label : labels())
            QCOMPARE(label->text() != Initial, shown);
    }

    void throughTheProxy()
    {
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(11, 0)));
        LoopbackProxy proxy(reply({shSzLine(QStringLiteral("sh000001"), QStringLiteral("3000"), QStringLiteral("3012.5")),
                                   shSzLine(QStringLiteral("sz399001"), QStringLiteral("10000"), QStringLiteral("9990")),
                                   shSzLine(QStringLiteral("sz399300"), QStringLiteral("3500"), QStringLiteral("3500")),
                                   hsiLine(QStringLiteral("20000"), QStringLiteral("19999.5"))})
                                .toUtf8());
        QVERIFY(proxy.isListening());
        SysInfo.ProxyEnabled = true;
        SysInfo.ProxyType = QStringLiteral("Socks5");   // plays no part: the proxy is an HTTP proxy
        SysInfo.ProxyHost = QStringLiteral("127.0.0.1");
        SysInfo.ProxyPort = proxy.serverPort();
        // A host no resolver knows: only the proxy can reach it.
        m_folder->setSetting(QStringLiteral("quotefeedhost"), QStringLiteral("http://quotefeed.invalid"));
        setLabels(Initial);

        m_form->UpdateIndexTimerTimer();
        QVERIFY(m_form->indexFeedRequest());
        QCOMPARE(m_form->indexFeedRequest()->manager()->proxy().type(), QNetworkProxy::HttpProxy);
        QVERIFY2(tickEnds(), "the tick did not end");
        QVERIFY2(proxy.request.startsWith(
                     "GET http://quotefeed.invalid/format=text&list=sh000001,sz399001,sz399300,hkHSI HTTP/1.1\r\n"),
                 proxy.request.constData());
        QCOMPARE(m_form->ShIndexText->text(), QStringLiteral("3012.50 ↑12.50"));
        QCOMPARE(m_form->SZIndexText->text(), QStringLiteral("9990.00 ↓10.00"));
        QCOMPARE(m_form->SZIndexText->palette().color(QPalette::WindowText), Green);
        QCOMPARE(m_form->HS300IndexText->text(), QStringLiteral("3500.00 ↑0.00"));
        QCOMPARE(m_form->HS300IndexText->palette().color(QPalette::WindowText), Red);
        QCOMPARE(m_form->HSIIndexText->text(), QStringLiteral("19999.50 ↓0.50"));
    }

private:
    QList<QLabel *> labels() const
    {
        return {m_form->ShIndexText, m_form->SZIndexText, m_form->HS300IndexText, m_form->HSIIndexText};
    }

    void setLabels(const QString &text)
    {
        for (QLabel *label : labels())
            label->setText(text);
    }

    // The feed requests the demo has received so far.
    int feedRequests() const
    {
        const QString answer = QString::fromUtf8(m_demo.get(QStringLiteral("/demo/feed")));
        const int at = answer.indexOf(QStringLiteral("requests="));
        return at < 0 ? -1 : answer.mid(at + 9).section(u'\n', 0, 0).toInt();
    }

    // The body bytes of the feed's last answer that the demo has handed out.
    qint64 feedAnswerBytes() const
    {
        const QString answer = QString::fromUtf8(m_demo.get(QStringLiteral("/demo/feed")));
        const int at = answer.indexOf(QStringLiteral("sent="));
        return at < 0 ? -1 : answer.mid(at + 5).section(u'\n', 0, 0).toLongLong();
    }

    // Waits for the running tick to end, at most for the request's own deadline and a margin:
    // a tick still running then has failed, and its case ends there. (QTRY_* would wait twice
    // as long again before it reports.)
    bool tickEnds() const
    {
        return QTest::qWaitFor([this] { return !m_form->indexFeedRequest(); }, IndexFeedRequest::TimeoutMs + 2000);
    }

    // One tick, to its end.
    void tick()
    {
        m_form->UpdateIndexTimer->start();
        m_form->UpdateIndexTimerTimer();
        QVERIFY(m_form->indexFeedRequest());
        QVERIFY(!m_form->UpdateIndexTimer->isActive());
        QVERIFY2(tickEnds(), "the tick did not end");
    }

    DemoService m_demo;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TMainForm> m_form;
};

QTEST_MAIN(IndexTickerTest)
#include "tst_IndexTicker.moc"
