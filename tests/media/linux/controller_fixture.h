#pragma once

// A LinuxAudioController as this folder's tests drive it: preferences of its
// own that follow every player, and what it reports written down as lines
// (media_events.h), for a test to wait on and compare.

#include "media/audio_controller.h"
#include "media_events.h"
#include "prefs/prefs.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ControllerFixture {
public:
    bool ok() const { return _dir.isValid(); }
    // A folder of the fixture's own, for covers.
    QString path(const QString &name) const { return _dir.filePath(name); }

    // A new controller in place of the one before, the stored sources mode
    // set to `mode`. With `cover_names`, meta lines end in the cover file's
    // name.
    void make(const LinuxAudioController::Options &options = {},
              const QString &mode = QStringLiteral("1"), bool cover_names = false) {
        reset();
        prefs = std::make_unique<Prefs>(_dir.filePath(QStringLiteral("prefs.ini")));
        prefs->set(PrefsKey::SOURCES_MODE, mode);
        prefs->set(PrefsKey::DISALLOWED_PLAYERS, QString());
        ctl = std::make_unique<LinuxAudioController>(*prefs, options);
        _receiver = std::make_unique<QObject>();
        QObject::connect(ctl.get(), &BaseAudioController::source_changed, _receiver.get(),
                         [this](const AudioSource &s, AudioSource::Action a) {
                             log << media_events::source_text(s, a);
                         });
        QObject::connect(ctl.get(), &BaseAudioController::meta_changed, _receiver.get(),
                         [this, cover_names](const OptionalAudioMeta &m) {
                             log << media_events::meta_text(m, cover_names);
                         });
    }

    // Ends the controller; what it had still sent is dropped with the
    // receiver, and the log starts afresh.
    void reset() {
        ctl.reset();
        _receiver.reset();
        log.clear();
    }

    bool wait_log(const QString &entry, int timeout_ms) const {
        return media_events::wait_for_entry(log, entry, timeout_ms);
    }

    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<LinuxAudioController> ctl;
    QStringList log;

private:
    QTemporaryDir _dir;
    // Receives the controller's signals; gone with the controller.
    std::unique_ptr<QObject> _receiver;
};
