#pragma once

#include <QList>
#include <QMediaPlayer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAudioOutput;
class QNetworkReply;
class QVideoWidget;

// Plays a channel address the way the video window's player does: it fetches the address,
// reads it as a playlist (ASX, M3U or PLS; anything else is played as it is) and plays the
// entries one after the other. A new address replaces what played before. An entry that
// cannot be played is skipped; after the last one the player stops, and the list can be
// played again.
class PlaylistPlayer : public QObject
{
    Q_OBJECT
public:
    explicit PlaylistPlayer(QObject *parent = nullptr);
    ~PlaylistPlayer() override;

    void setVideoOutput(QVideoWidget *output);
    // Sound goes out only when the machine has an audio device; otherwise there is none.
    QAudioOutput *audioOutput() const { return m_audio; }
    QMediaPlayer *player() { return &m_player; }

    void setUrl(const QString &address);
    QString url() const { return m_address; }

    QList<QUrl> entries() const { return m_entries; }
    int currentEntry() const { return m_current; }   // -1 while nothing plays
    QString statusText() const { return m_status; }

    // True once the last entry has ended, until something plays again.
    bool isFinished() const { return m_finished; }
    // After the end: plays the list again from its first entry.
    void playAgain();
    // After the end: plays the last entry again from the position (in milliseconds) in it.
    void playAgainFrom(qint64 position);

signals:
    void entryStarted(int index, const QUrl &entry);
    void statusTextChanged(const QString &text);

private:
    static constexpr qint64 MaxPlaylistBytes = 1024 * 1024;
    // A failed stream reports more than one error, the later ones possibly after the next
    // entry was handed over; the pause lets them arrive while no entry is current.
    static constexpr int AfterErrorPauseMs = 250;

    void playlistArrived();
    void checkPlaylistSize(qint64 received);
    void play(int index, qint64 position = 0);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void moveToStart(qint64 position);
    void entryFailed();
    void playNextLater(int delayMs = 0);
    void setStatus(const QString &text);

    QNetworkAccessManager m_network;
    QMediaPlayer m_player;
    QAudioOutput *m_audio = nullptr;
    QPointer<QNetworkReply> m_pending;
    QString m_address;
    QList<QUrl> m_entries;
    int m_current = -1;
    bool m_finished = false;
    qint64 m_startAt = 0;   // where the entry that is loading starts, in milliseconds
    int m_generation = 0;   // counts addresses, so late work for an old one is dropped
    QString m_status;
};
