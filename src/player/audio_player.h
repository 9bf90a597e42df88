#pragma once

#include "media/core/audio_meta.h"
#include "player/audio_player_ui.h"

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <optional>

class BaseAudioController;
class CoverLoader;
class QImage;
class QNetworkAccessManager;
class QNetworkReply;
class QtImageMouseEvent;

// The now-playing view: cover, artist, song title and the previous,
// play/pause and next buttons, which command the active media player, plus
// commands from gestures on the cover. The application moves the one player
// between the main window and the mini player.
//
// Covers never cost the GUI thread a wait: files and downloaded data are
// decoded and shrunk by a CoverLoader, and only the newest record's cover is
// ever shown. `_current_cover_uri` names the cover on screen; a cover on its
// way is `_pending_cover_uri`. The spinner shows while a download runs.
//
// GUI thread only; the controller is called from here and only with calls
// that hand the work over (the command buttons) or read what it holds.
class AudioPlayer : public QFrame {
    Q_OBJECT

public:
    // Covers are kept no larger than this many pixels a side (times the
    // screen's pixel ratio): as large as a cover can sensibly be shown.
    static constexpr int MAX_COVER_SIDE = 1280;

    explicit AudioPlayer(BaseAudioController &controller, QWidget *parent = nullptr);
    ~AudioPlayer() override;

    void refresh_meta();
    // The player was put into a host, or its host was shown.
    void on_show();
    void set_meta(const OptionalAudioMeta &meta);
    void apply_settings();
    void on_clicked_cover(const QtImageMouseEvent &event);

    void reset_cover();
    void load_cover_by_file(const QString &filename);
    void load_cover_by_url(const QString &url);
    void on_url_cover_loaded(QNetworkReply *reply, const QString &url);
    void set_cover_pixmap(const QPixmap &image,
                          const std::optional<QString> &fill_mode = std::nullopt);

    // Whether a cover file or downloaded data is being decoded.
    bool is_cover_pending() const;

    AudioPlayerUi ui;
    BaseAudioController &audio_controller;
    bool is_playing = false;
    bool can_toggle_on_cover = false;
    bool can_switch_on_cover = false;
    std::optional<QString> _current_cover_uri;
    QNetworkReply *_cover_load_reply = nullptr;
    QNetworkAccessManager *_cover_manager;
    QIcon icon_play;
    QIcon icon_pause;

Q_SIGNALS:
    // A cover decided by a record is now on screen (the default one included).
    void cover_shown();

protected:
    void changeEvent(QEvent *event) override;

private:
    void _command(int command);
    void _supersede_cover_work();
    void _on_cover_decoded(std::uint64_t request, const QImage &image);

    CoverLoader *_loader;
    std::optional<QString> _pending_cover_uri;
    std::uint64_t _pending_request = 0;
    std::optional<QPixmap> _default_cover;
};
