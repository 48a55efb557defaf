// The video window against the demo service's channels: created once, playing a playlist's
// entries in order, switching channels, and its failures.

#include "mainwindow/PlaylistPlayer.h"
#include "mainwindow/TvUnit.h"
#include "support/DemoService.h"
#include "support/EventLoopWait.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <algorithm>
#include <memory>

class TvFormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void createdOnceAndSwitchesChannels();
    void playsTheEntriesInOrder();
    void pauseAndPlay();
    void finishedVideoPlaysAgain_data();
    void finishedVideoPlaysAgain();
    void entryThatCannotPlayIsSkipped();
    void unreachablePlaylist();
    void longServerReasonStaysInTheBar();
    void closedWhilePlaying();

private:
    QString channel(const QString &type) const;

    std::unique_ptr<DemoService> m_demo;
    std::unique_ptr<QWidget> m_page;
    QWidget *m_site = nullptr;
};

QString TvFormTest::channel(const QString &type) const
{
    return m_demo->baseUrl() + QStringLiteral("/member/modules/stock/pro/tv/playlist.php?type=") + type;
}

void TvFormTest::initTestCase()
{
    m_demo = std::make_unique<DemoService>();
    QVERIFY(m_demo->isRunning());
    m_page = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_page.get());
    m_site = new QWidget(m_page.get());
    layout->addWidget(m_site);
    m_page->resize(400, 320);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TvFormTest::cleanupTestCase()
{
    m_page.reset();
}

void TvFormTest::createdOnceAndSwitchesChannels()
{
    QVERIFY(!TvForm);
    TTvForm *first = TTvForm::showIn(m_site, channel("dycj"));
    QCOMPARE(TvForm.data(), first);
    QCOMPARE(first->parentWidget(), m_site);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("在线视频"));
    PlaylistPlayer *playlist = first->playlist();
    QVERIFY(waitUntil([&] { return playlist->player()->playbackState() == QMediaPlayer::PlayingState; }));
    QCOMPARE(playlist->entries().size(), 2);   // the ASX channel
    QVERIFY(playlist->player()->source().toString().endsWith("/tv/clips/colourbars.webm"));

    // A second command while the first channel plays: the same window, the other list.
    TTvForm *second = TTvForm::showIn(m_site, channel("dfdy"));
    QCOMPARE(second, first);
    QCOMPARE(m_site->findChildren<TTvForm *>().size(), 1);
    QCOMPARE(second->url(), channel("dfdy"));
    const QString ball = m_demo->baseUrl() + "/member/modules/stock/pro/tv/clips/ball.webm";
    QVERIFY(waitUntil([&] { return playlist->player()->source().toString() == ball; }));
    QCOMPARE(playlist->entries().size(), 1);   // the M3U channel, its entry relative to the list
    QVERIFY(waitUntil([&] { return playlist->player()->playbackState() == QMediaPlayer::PlayingState; }));
}

void TvFormTest::playsTheEntriesInOrder()
{
    TTvForm *window = TTvForm::showIn(m_site, channel("dycj"));
    PlaylistPlayer *playlist = window->playlist();
    QSignalSpy started(playlist, &PlaylistPlayer::entryStarted);
    QVERIFY(waitUntil([&] { return started.size() == 2; }, 15000));
    QCOMPARE(started.at(0).at(0).toInt(), 0);
    QCOMPARE(started.at(1).at(0).toInt(), 1);
    QVERIFY(started.at(1).at(1).toUrl().toString().endsWith("/tv/clips/ball.webm"));
    // After the last entry the player stops.
    QVERIFY(waitUntil([&] { return window->StatusLabel->text() == QStringLiteral("播放结束"); }, 15000));
    QCOMPARE(playlist->currentEntry(), -1);
    QCOMPARE(playlist->player()->playbackState(), QMediaPlayer::StoppedState);
}

void TvFormTest::pauseAndPlay()
{
    TTvForm *window = TTvForm::showIn(m_site, channel("dfdy"));
    QMediaPlayer *player = window->playlist()->player();
    QVERIFY(waitUntil([&] { return player->playbackState() == QMediaPlayer::PlayingState; }));
    QVERIFY(waitUntil([&] { return window->PositionSlider->maximum() > 0; }));   // the clip's length
    QTest::mouseClick(window->PlayButton, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return player->playbackState() == QMediaPlayer::PausedState; }));
    QTest::mouseClick(window->PlayButton, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return player->playbackState() == QMediaPlayer::PlayingState; }));
    // Without an audio device there is nothing to set the volume of.
    QCOMPARE(window->VolumeSlider->isEnabled(), window->playlist()->audioOutput() != nullptr);
}

void TvFormTest::finishedVideoPlaysAgain_data()
{
    QTest::addColumn<bool>("bySlider");
    QTest::newRow("play button") << false;
    QTest::newRow("position slider") << true;
}

// Once the channel has played to its end, the play button starts it again from the beginning,
// and dragging the position slider starts the clip again (from where the slider was let go,
// where the media backend can move within a clip served over HTTP).
void TvFormTest::finishedVideoPlaysAgain()
{
    QFETCH(bool, bySlider);
    TTvForm *window = TTvForm::showIn(m_site, channel("dfdy"));
    QMediaPlayer *player = window->playlist()->player();
    QVERIFY(waitUntil([&] { return window->PositionSlider->maximum() > 0; }));
    QVERIFY(waitUntil([&] { return window->StatusLabel->text() == QStringLiteral("播放结束"); }, 15000));
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);

    const int length = window->PositionSlider->maximum();
    if (bySlider) {
        // A drag as the mouse makes it: pressed, moved to the middle, released.
        QSlider *slider = window->PositionSlider;
        slider->setSliderDown(true);
        slider->setSliderPosition(length / 2);
        slider->setSliderDown(false);
    } else {
        QTest::mouseClick(window->PlayButton, Qt::LeftButton);
    }
    QVERIFY(waitUntil([&] { return window->StatusLabel->text() == QStringLiteral("正在播放 1/1"); }));
    // The shown time, read while the clip plays again, until it has ended once more: a clip
    // left standing at its end "plays" only its last instant.
    QList<qint64> positions;
    QString playingTip;
    QVERIFY(waitUntil([&] {
        if (player->playbackState() == QMediaPlayer::PlayingState) {
            positions.append(player->position());
            playingTip = window->PlayButton->toolTip();
        }
        return window->StatusLabel->text() == QStringLiteral("播放结束");
    }, 15000));
    QCOMPARE(playingTip, QStringLiteral("暂停"));
    const auto [first, last] = std::minmax_element(positions.cbegin(), positions.cend());
    QVERIFY(first != positions.cend());
    QVERIFY2(*last - *first > 300, qPrintable(QStringLiteral("%1 to %2").arg(*first).arg(*last)));
    if (!bySlider)
        QVERIFY2(*first < length / 4, qPrintable(QString::number(*first)));
}

void TvFormTest::entryThatCannotPlayIsSkipped()
{
    TTvForm *window = TTvForm::showIn(m_site, channel("gone"));
    PlaylistPlayer *playlist = window->playlist();
    QSignalSpy started(playlist, &PlaylistPlayer::entryStarted);
    QVERIFY(waitUntil([&] { return started.size() == 2; }));
    QVERIFY(started.at(0).at(1).toUrl().toString().endsWith("/tv/clips/missing.webm"));
    QVERIFY(started.at(1).at(1).toUrl().toString().endsWith("/tv/clips/ball.webm"));
    QVERIFY(waitUntil([&] { return playlist->player()->playbackState() == QMediaPlayer::PlayingState; }));
}

void TvFormTest::unreachablePlaylist()
{
    TTvForm *window = TTvForm::showIn(m_site, channel("none"));
    QVERIFY(waitUntil([&] { return window->StatusLabel->text().startsWith(QStringLiteral("无法连接")); }));
    QCOMPARE(window->playlist()->player()->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(window->playlist()->entries().isEmpty());
}

// A playlist host that fails with a reason of thousands of characters: the status shows it cut,
// as plain text, and the bar keeps the width of the window.
void TvFormTest::longServerReasonStaysInTheBar()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray reason = "<b>" + QByteArray(4000, 'x') + "</b>";
    connect(&server, &QTcpServer::newConnection, &server, [&server, reason] {
        QTcpSocket *socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, reason] {
            socket->readAll();
            socket->write("HTTP/1.1 502 " + reason + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    const int width = m_page->width();
    const QString address = QStringLiteral("http://127.0.0.1:%1/playlist.asx").arg(server.serverPort());
    TTvForm *window = TTvForm::showIn(m_site, address);
    QVERIFY(waitUntil([&] { return window->StatusLabel->text().startsWith(QStringLiteral("无法连接")); }));
    const QString shown = window->StatusLabel->text();
    QVERIFY2(shown.size() <= 255, qPrintable(QString::number(shown.size())));
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QCOMPARE(window->StatusLabel->textFormat(), Qt::PlainText);
    QCoreApplication::processEvents();
    QCOMPARE(m_page->width(), width);
    QVERIFY(window->StatusLabel->geometry().right() < window->width());
}

void TvFormTest::closedWhilePlaying()
{
    // A second window, freed while its clip plays: the player stops while the window goes, and
    // its signals must not reach a window that is half destroyed (the sanitizer build reports
    // a member call on an object of the wrong type).
    auto *window = new TTvForm(m_site);
    window->setUrl(channel("dfdy"));
    QMediaPlayer *player = window->playlist()->player();
    QVERIFY(waitUntil([&] { return player->playbackState() == QMediaPlayer::PlayingState; }));
    QVERIFY(waitUntil([&] { return window->PositionSlider->maximum() > 0; }));
    const QPointer<PlaylistPlayer> playlist = window->playlist();
    delete window;
    QVERIFY(playlist.isNull());
    QVERIFY(TvForm.isNull() || TvForm->isVisible());
}

QTEST_MAIN(TvFormTest)
#include "tst_TvForm.moc"
