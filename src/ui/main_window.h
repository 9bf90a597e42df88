#pragma once

#include "capture/capture_problem.h"
#include "capture/capture_status.h"
#include "link/link_types.h"
#include "media/core/audio_source.h"
#include "ui/main_window_ui.h"

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class IGuiApplication;
struct PrefsOption;

// The control panel: link and capture states, connect and disconnect, the
// port, the media players and the switching mode, the player column, and the
// menus. Created once by the window director; closing it only hides it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(IGuiApplication &app, QWidget *parent = nullptr);
    ~MainWindow() override;

    void append_audio_player();
    bool is_player_show() const;
    void update_ui_by_prefs();
    void toggle_device_connect();
    void change_audio_mode(QAction *action, bool checked);
    void on_audio_source_changed(const AudioSource &source, AudioSource::Action action);
    void add_source(const AudioSource &source);
    void on_prefs_change(const PrefsOption &option);
    void on_audio_capture_status(AudioCaptureStatus status);
    // Why the capture is not running: told in the capture card, in place of
    // a state that would otherwise stay as it is, until the next run starts.
    void on_audio_capture_problem(const CaptureProblem &problem);
    void on_socket_status(LinkTypes::Status status, const QString &message = {});
    void on_port_change(int value);
    // Stores the phone's address when it can be one (or is empty, which
    // forgets it); marks it otherwise.
    void on_phone_address_change(const QString &text);
    void open_settings();
    void open_licence_dialog();
    void open_about_dialog();
    void open_help_web();

    Q_INVOKABLE void retranslateUi();

    // The capture problem in the user's words.
    static QString capture_problem_text(const CaptureProblem &problem);

    // How long the search goes on without a phone before the window says
    // what to check.
    static constexpr std::chrono::milliseconds SEARCH_HINT_DELAY{30000};
    // The delay of the next search; tests shorten it.
    void set_search_hint_delay(std::chrono::milliseconds delay);

    std::unique_ptr<MainWindowUi> ui;
    IGuiApplication &app;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The capture offers no query of its state: the last one announced, so a
    // retranslation can put it back.
    std::optional<AudioCaptureStatus> _capture_status;
    std::optional<CaptureProblem> _capture_problem;
    QTimer _search_hint_timer;

    void _show_capture_state();
    // The link's status as the link last announced it, with its message.
    void _show_socket_status();
    void _show_search_hint();
};
