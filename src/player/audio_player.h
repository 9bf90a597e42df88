#pragma once

#include "media/core/audio_meta.h"
#include "player/audio_player_ui.h"

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

class BaseAudioController;
class CoverFetcher;
class QImage;
class QtImageMouseEvent;

// The now-playing view: cover, artist, song title and the previous,
// play/pause and next buttons, which command the active media player, plus
// commands from gestures on the cover. The application moves the one player
// between the main window and the mini player.
//
// Covers never cost the GUI thread a wait: a CoverFetcher reads, downloads
// and decodes them, and only the newest record's cover is ever shown.
// `_current_cover_uri` names the cover on screen; the fetcher knows the one on
// its way. The spinner shows while a download runs.
//
// Records may come faster than anyone can read them (a player sending dozens
// a second): post_meta keeps only the newest and shows it once the records
// queued before it have been taken, and a text is cut long before it could
// cost the labels' measuring noticeable time.
//
// GUI thread only; the controller is called from here and only with calls
// that hand the work over (the command buttons) or read what it holds.
class AudioPlayer : public QFrame {
    Q_OBJECT

public:
    // Covers are kept no larger than this many pixels a side (times the
    // screen's pixel ratio): as large as a cover can sensibly be shown.
    static constexpr int MAX_COVER_SIDE = 1280;
    // Longer titles and artists are cut to this many characters for the
    // labels: far wider than any screen, and measuring a text costs time in
    // proportion to its length.
    static constexpr qsizetype MAX_SHOWN_TEXT = 500;

    explicit AudioPlayer(BaseAudioController &controller, QWidget *parent = nullptr);
    ~AudioPlayer() override;

    void refresh_meta();
    // The player was put into a host, or its host was shown.
    void on_show();
    void set_meta(const OptionalAudioMeta &meta);
    // Shows the record soon, unless a newer one is posted before that: only
    // the newest of a burst reaches the view.
    void post_meta(const OptionalAudioMeta &meta);
    void apply_settings();
    void on_clicked_cover(const QtImageMouseEvent &event);

    void reset_cover();
    void load_cover_by_file(const QString &filename);
    void load_cover_by_url(const QString &url);
    void set_cover_pixmap(const QPixmap &image,
                          const std::optional<QString> &fill_mode = std::nullopt);

    // Whether a cover is being downloaded or decoded.
    bool is_cover_pending() const;
    CoverFetcher &cover_fetcher() { return *_fetcher; }

    AudioPlayerUi ui;
    BaseAudioController &audio_controller;
    bool is_playing = false;
    bool can_toggle_on_cover = false;
    bool can_switch_on_cover = false;
    std::optional<QString> _current_cover_uri;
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
    void _on_cover_ready(const QString &uri, const QImage &image);
    void _show_posted_meta();

    CoverFetcher *_fetcher;
    std::optional<QPixmap> _default_cover;
    // The newest posted record, waiting to be shown.
    std::optional<OptionalAudioMeta> _posted_meta;
};
