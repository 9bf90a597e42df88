#pragma once

#include "capture/capture_status.h"
#include "link/link_types.h"
#include "media/core/audio_source.h"
#include "ui/main_window_ui.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class IGuiApplication;
struct PrefsOption;

// The control panel: link and capture states, connect and disconnect, the
// port, the media players and the switching mode, the player column, and the
// menus. Created once by the application object; closing it only hides it.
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
    void on_socket_status(LinkTypes::Status status, const QString &message = {});
    void on_port_change(int value);
    void open_settings();
    void open_licence_dialog();
    void open_about_dialog();
    void open_help_web();

    Q_INVOKABLE void retranslateUi();

    std::unique_ptr<MainWindowUi> ui;
    IGuiApplication &app;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The capture offers no query of its state: the last one announced, so a
    // retranslation can put it back.
    std::optional<AudioCaptureStatus> _capture_status;
};
