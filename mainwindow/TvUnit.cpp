/*
 * Shows the online video player docked in the main window's video page, with a control bar under
 * the picture. PlaylistPlayer holds the media player and the audio output. The form connects their
 * signals to slots that keep the play button, position slider, time label and status text current,
 * and it sends the user's clicks and drags back as play, pause, seek and volume changes. showIn
 * creates the form kept in TvForm on first use and gives every later address to that same form.
 */
#include "TvUnit.h"

#include "PlaylistPlayer.h"
#include "service/ReplyText.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

// A QPointer, so it reads null again once the form is destroyed, and showIn then builds a new one.
QPointer<TTvForm> TvForm;

namespace {

// The longest status the bar shows, as a list cell shows the service's text.
constexpr qsizetype MaxStatusLength = 255;

// Formats a player time and adds the hour field from one hour up, so 65000 ms gives 01:05 and
// 3725000 ms gives 1:02:05.
QString clockText(qint64 milliseconds)
{
    const QTime time = QTime(0, 0).addMSecs(milliseconds);
    return time.toString(milliseconds >= 3600 * 1000 ? QStringLiteral("h:mm:ss") : QStringLiteral("mm:ss"));
}

} // namespace

TTvForm::TTvForm(QWidget *parent)
    : QWidget(parent)
    , m_playlist(new PlaylistPlayer(this))
{
    setObjectName(QStringLiteral("TvForm"));
    setWindowTitle(QStringLiteral("在线视频"));

    Player = new QVideoWidget(this);
    Player->setObjectName(QStringLiteral("Player"));
    Player->setFocusPolicy(Qt::StrongFocus);
    Player->setStyleSheet(QStringLiteral("background: black;"));
    // The playlist's player draws into this widget, which takes all the height the control bar
    // leaves.
    m_playlist->setVideoOutput(Player);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Player, 1);
    // Runs only after the vertical layout exists, because setupControls appends its bar through
    // layout().
    setupControls();
}

TTvForm::~TTvForm()
{
    // The player would otherwise stop while its children go, when this form is a bare widget.
    disconnect(m_playlist->player(), nullptr, this, nullptr);
    disconnect(m_playlist, nullptr, this, nullptr);
    delete m_playlist;
}

void TTvForm::setupControls()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);

    PlayButton = new QToolButton(bar);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setAutoRaise(true);
    row->addWidget(PlayButton);

    PositionSlider = new QSlider(Qt::Horizontal, bar);
    PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    // The range stays empty until durationChanged reports the clip's length in milliseconds.
    PositionSlider->setRange(0, 0);
    row->addWidget(PositionSlider, 1);

    TimeLabel = new QLabel(clockText(0) + QStringLiteral(" / ") + clockText(0), bar);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    row->addWidget(TimeLabel);

    auto *volumeIcon = new QLabel(bar);
    volumeIcon->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
    row->addWidget(volumeIcon);
    VolumeSlider = new QSlider(Qt::Horizontal, bar);
    VolumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
    VolumeSlider->setRange(0, 100);
    VolumeSlider->setFixedWidth(90);
    row->addWidget(VolumeSlider);

    StatusLabel = new QLabel(bar);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    // The status may carry a server's words (its reason for a failed playlist): shown as plain
    // text, cut, and within the room the bar gives it rather than stretching the bar.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusLabel->setMinimumWidth(120);
    row->addWidget(StatusLabel, 1);
    layout()->addWidget(bar);

    QMediaPlayer *player = m_playlist->player();
    connect(PlayButton, &QToolButton::clicked, this, &TTvForm::togglePlaying);
    connect(player, &QMediaPlayer::playbackStateChanged, this, &TTvForm::showPlayingState);
    connect(player, &QMediaPlayer::positionChanged, this, &TTvForm::showPosition);
    connect(player, &QMediaPlayer::durationChanged, this, &TTvForm::showDuration);
    connect(PositionSlider, &QSlider::sliderMoved, this, &TTvForm::seek);
    connect(m_playlist, &PlaylistPlayer::statusTextChanged, StatusLabel,
            [this](const QString &text) { StatusLabel->setText(BoundedText(text, MaxStatusLength)); });

    if (QAudioOutput *audio = m_playlist->audioOutput()) {
        // The output's volume runs from 0 to 1 and the slider from 0 to 100, so 0.5 shows as 50.
        // The value is set before the connection is made, so it is not written back to the output.
        VolumeSlider->setValue(qRound(audio->volume() * 100));
        connect(VolumeSlider, &QSlider::valueChanged, audio, [audio](int volume) { audio->setVolume(volume / 100.0); });
    } else {
        // With no audio output the slider stays disabled at its initial value.
        VolumeSlider->setEnabled(false);
        VolumeSlider->setToolTip(QStringLiteral("没有音频设备"));
    }
    // Sets the play button's first icon, since no state change has arrived yet.
    showPlayingState();
}

void TTvForm::setUrl(const QString &address)
{
    m_playlist->setUrl(address);
}

QString TTvForm::url() const
{
    return m_playlist->url();
}

TTvForm *TTvForm::showIn(QWidget *tvSite, const QString &address)
{
    // Only the first call, or a call after the form was destroyed, creates and docks a form.
    if (!TvForm) {
        TvForm = new TTvForm(tvSite);
        // If the site has no layout it gets a margin-free vertical one, so the form fills it.
        if (!tvSite->layout()) {
            auto *layout = new QVBoxLayout(tvSite);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        tvSite->layout()->addWidget(TvForm);
        TvForm->show();
    }
    // Every call replaces what plays, even when the address is unchanged.
    TvForm->setUrl(address);
    return TvForm;
}

void TTvForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Docking sizes the window before it is visible, so its first showing counts as a resize.
void TTvForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormResize();
}

// While the video page shows, the keyboard goes to the player.
void TTvForm::FormResize()
{
    // A resize of a hidden form does not take the focus.
    if (!isVisible())
        return;
    if (parentWidget())
        parentWidget()->setFocus();
    Player->setFocus();
}

void TTvForm::togglePlaying()
{
    QMediaPlayer *player = m_playlist->player();
    // A playing clip pauses and an ended playlist starts over. Otherwise play resumes, and if no
    // source is loaded the click does nothing.
    if (player->playbackState() == QMediaPlayer::PlayingState)
        player->pause();
    else if (m_playlist->isFinished())
        m_playlist->playAgain();   // a channel that has ended starts again from its beginning
    else if (!player->source().isEmpty())
        player->play();
}

// A drag of the slider after the end plays the last clip again from there.
void TTvForm::seek(int position)
{
    // sliderMoved fires only for the user's drags, so the player's own position updates never
    // cause a seek.
    if (m_playlist->isFinished())
        m_playlist->playAgainFrom(position);
    else
        m_playlist->player()->setPosition(position);
}

void TTvForm::showPlayingState()
{
    const bool playing = m_playlist->player()->playbackState() == QMediaPlayer::PlayingState;
    PlayButton->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    PlayButton->setToolTip(playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
}

void TTvForm::showPosition(qint64 position)
{
    // While the user holds the handle, the player's updates leave the slider alone so it does not
    // jump back under the mouse. The time label still follows the player.
    if (!PositionSlider->isSliderDown())
        PositionSlider->setValue(static_cast<int>(position));
    TimeLabel->setText(clockText(position) + QStringLiteral(" / ") + clockText(m_playlist->player()->duration()));
}

void TTvForm::showDuration(qint64 duration)
{
    // Positions and durations are in milliseconds, and the slider uses them directly as int.
    PositionSlider->setRange(0, static_cast<int>(duration));
    TimeLabel->setText(clockText(m_playlist->player()->position()) + QStringLiteral(" / ") + clockText(duration));
}
