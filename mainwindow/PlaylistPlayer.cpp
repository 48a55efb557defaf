#include "PlaylistPlayer.h"

#include "Playlist.h"
#include "platform/Error.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVideoWidget>

#include <utility>

PlaylistPlayer::PlaylistPlayer(QObject *parent)
    : QObject(parent)
{
    // The media backends crash when sound goes to a device that does not exist.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_player.setAudioOutput(m_audio);
    }
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &PlaylistPlayer::mediaStatusChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &PlaylistPlayer::entryFailed);
    connect(&m_player, &QMediaPlayer::positionChanged, this, &PlaylistPlayer::moveToStart);
}

PlaylistPlayer::~PlaylistPlayer()
{
    if (QNetworkReply *pending = m_pending) {
        m_pending = nullptr;   // its end is no news any more
        pending->abort();
    }
    m_player.stop();
}

void PlaylistPlayer::setVideoOutput(QVideoWidget *output)
{
    m_player.setVideoOutput(output);
}

void PlaylistPlayer::setUrl(const QString &address)
{
    if (m_pending) {
        QNetworkReply *previous = m_pending;
        m_pending = nullptr;
        previous->abort();
    }
    ++m_generation;
    m_current = -1;
    m_finished = false;
    m_entries.clear();
    m_player.stop();
    m_player.setSource({});
    m_address = address;
    setStatus(QStringLiteral("正在连接..."));

    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_pending = m_network.get(request);
    connect(m_pending, &QNetworkReply::finished, this, &PlaylistPlayer::playlistArrived);
    connect(m_pending, &QNetworkReply::downloadProgress, this, &PlaylistPlayer::checkPlaylistSize);
}

// Playlists are a few lines long; an address that answers with more is a media stream,
// which the player reads itself rather than this one holding it in memory.
void PlaylistPlayer::checkPlaylistSize(qint64 received)
{
    if (received <= MaxPlaylistBytes || !m_pending || sender() != m_pending)
        return;
    QNetworkReply *reply = m_pending;
    m_pending = nullptr;
    reply->abort();
    m_entries = {QUrl(m_address)};
    play(0);
}

void PlaylistPlayer::playlistArrived()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    reply->deleteLater();
    if (reply != m_pending)
        return;   // an address that was replaced meanwhile
    m_pending = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        setStatus(QStringLiteral("无法连接: %1").arg(reply->errorString()));
        return;
    }
    try {
        m_entries = Playlist::entries(reply->readAll(), reply->url());
    } catch (const Error &error) {
        setStatus(error.message());
        return;
    }
    if (m_entries.isEmpty()) {
        setStatus(QStringLiteral("播放列表为空"));
        return;
    }
    play(0);
}

void PlaylistPlayer::playAgain()
{
    if (m_finished)
        play(0);
}

void PlaylistPlayer::playAgainFrom(qint64 position)
{
    if (m_finished)
        play(int(m_entries.size()) - 1, position);
}

void PlaylistPlayer::play(int index, qint64 position)
{
    if (index >= m_entries.size()) {
        m_current = -1;
        m_finished = true;
        m_player.stop();
        setStatus(QStringLiteral("播放结束"));
        return;
    }
    m_current = index;
    m_finished = false;
    // A clip played again is loaded anew: the one that ended stays at its end.
    if (m_player.source() == m_entries.at(index))
        m_player.setSource({});
    m_startAt = position;
    m_player.setSource(m_entries.at(index));
    m_player.play();
    setStatus(QStringLiteral("正在播放 %1/%2").arg(index + 1).arg(m_entries.size()));
    emit entryStarted(index, m_entries.at(index));
}

void PlaylistPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (m_current < 0)
        return;
    if (status == QMediaPlayer::EndOfMedia)
        playNextLater();
    else if (status == QMediaPlayer::InvalidMedia)
        entryFailed();
}

// A clip moves once it plays: a move asked for while it still loads is lost.
void PlaylistPlayer::moveToStart(qint64 position)
{
    if (position > 0 && m_current >= 0 && m_startAt > 0)
        m_player.setPosition(std::exchange(m_startAt, 0));
}

void PlaylistPlayer::entryFailed()
{
    if (m_current < 0)
        return;
    m_player.stop();
    playNextLater(AfterErrorPauseMs);
}

void PlaylistPlayer::playNextLater(int delayMs)
{
    if (m_current < 0)
        return;
    const int next = m_current + 1;
    const int generation = m_generation;
    m_current = -1;   // further reports about the finished entry change nothing
    // Switch sources after the backend's signal has returned, unless the address changed.
    QTimer::singleShot(delayMs, this, [this, next, generation] {
        if (generation == m_generation)
            play(next);
    });
}

void PlaylistPlayer::setStatus(const QString &text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusTextChanged(text);
}
