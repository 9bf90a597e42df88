#pragma once

#include "media/core/audio_source.h"

#include <QWidget>

class BaseAudioController;
class QPushButton;
class QRadioButton;

// One row of the main window's "Sources" list: a radio button that makes the
// player active and a button that blocks or unblocks it. The row never edits
// its own record; it shows what the controller announces back (set_source).
class AudioSourceItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int SOURCE_ITEM_HEIGHT = 52;

    AudioSourceItem(const AudioSource &source, BaseAudioController &audio_controller);

    static QPushButton *create_button(QWidget *parent = nullptr);

    void switch_source(const AudioSource &source, bool checked);
    void toggle_disallow();
    void refresh_ui();
    void set_source(const AudioSource &source);

    AudioSource source;
    BaseAudioController &audio_controller;
    QRadioButton *radio = nullptr;
    QPushButton *btn_disallow = nullptr;

protected:
    void changeEvent(QEvent *event) override;
};
