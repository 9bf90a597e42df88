#include "ui/audio_source_item.h"

#include "media/core/base_audio_controller.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

AudioSourceItem::AudioSourceItem(const AudioSource &source_, BaseAudioController &controller)
    : source(source_), audio_controller(controller) {
    setObjectName(QStringLiteral("source_item_") + source.name);
    setProperty("type", QStringLiteral("source_item"));
    setFixedHeight(SOURCE_ITEM_HEIGHT);

    // The radio first: the Tab order runs as the row reads, left to right.
    radio = new QRadioButton(source.display_name, this);
    radio->setMaximumWidth(240);
    // The record of creation, as the click is about the player of this row.
    const AudioSource created = source;
    connect(radio, &QRadioButton::toggled, this,
            [this, created](bool checked) { switch_source(created, checked); });

    btn_disallow = create_button(this);
    btn_disallow->setProperty("class", QStringLiteral("btn-flat"));
    connect(btn_disallow, &QPushButton::clicked, this, [this] { toggle_disallow(); });

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(radio);
    layout->addStretch();
    layout->addWidget(btn_disallow);

    refresh_ui();
}

QPushButton *AudioSourceItem::create_button(QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setFixedHeight(34);
    button->setStyleSheet(
        QStringLiteral("padding-left: 10px; padding-right: 10px; font-weight: 500;"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(true); // Enter presses it, as Space does
    return button;
}

void AudioSourceItem::switch_source(const AudioSource &chosen, bool checked) {
    if (checked)
        audio_controller.set_active_player_by_name(chosen.name);
}

void AudioSourceItem::toggle_disallow() {
    audio_controller.allow_player(source.name, !source.disallowed);
}

void AudioSourceItem::refresh_ui() {
    if (source.disallowed) {
        btn_disallow->setText(tr("Allow"));
        btn_disallow->setToolTip(tr("Enable reading meta tags for this player"));
    } else {
        btn_disallow->setText(tr("Disallow"));
        btn_disallow->setToolTip(tr("Disable reading meta tags for this player"));
    }
    if (radio->isChecked() != source.active) {
        // The checked button of an exclusive group (or, before the list adopts
        // the row, of its auto-exclusive siblings) refuses a plain uncheck:
        // lift the rule for this one change.
        QButtonGroup *group = radio->group();
        const bool group_exclusive = group && group->exclusive();
        const bool auto_exclusive = radio->autoExclusive();
        if (!source.active) {
            if (group_exclusive)
                group->setExclusive(false);
            radio->setAutoExclusive(false);
        }
        radio->setChecked(source.active);
        if (!source.active) {
            radio->setAutoExclusive(auto_exclusive);
            if (group_exclusive)
                group->setExclusive(true);
        }
    }
    radio->setEnabled(!source.disallowed);
}

void AudioSourceItem::changeEvent(QEvent *event) {
    // The main window retranslates itself; its rows follow the language here.
    if (event->type() == QEvent::LanguageChange)
        refresh_ui();
    QWidget::changeEvent(event);
}

void AudioSourceItem::set_source(const AudioSource &record) {
    source = record;
    refresh_ui();
}
