#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class PlaylistPlayer;
class QLabel;
class QSlider;
class QToolButton;
class QVideoWidget;

// The video window: the player of the online video channels, docked into the main window's
// video page, created on first use and kept for the run. Below the picture the player's
// controls: play and pause, the position in the clip, the volume.
class TTvForm : public QWidget
{
    Q_OBJECT
public:
    explicit TTvForm(QWidget *parent = nullptr);
    // Stops the player while the form is still whole, and without its signals reaching the form.
    ~TTvForm() override;

    QVideoWidget *Player = nullptr;
    QToolButton *PlayButton = nullptr;
    QSlider *PositionSlider = nullptr;
    QLabel *TimeLabel = nullptr;
    QSlider *VolumeSlider = nullptr;
    QLabel *StatusLabel = nullptr;

    // The player's address: it loads and plays that playlist, replacing what played before.
    void setUrl(const QString &address);
    QString url() const;
    PlaylistPlayer *playlist() const { return m_playlist; }

    // On first use creates TvForm docked into the site; then plays the address in it.
    static TTvForm *showIn(QWidget *tvSite, const QString &address);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormResize();
    void setupControls();
    void togglePlaying();
    void seek(int position);
    void showPlayingState();
    void showPosition(qint64 position);
    void showDuration(qint64 duration);

    PlaylistPlayer *m_playlist = nullptr;
};

// The video window; null until the first video command.
extern QPointer<TTvForm> TvForm;
