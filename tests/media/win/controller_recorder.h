/*
 * Turns a controller's signals into short text lines that a test can compare. The two show()
 * overloads format a metadata record or a source change, and Recorder stores the results in two
 * lists in order of arrival. One mutex guards both lists, since signals may arrive on one thread
 * while the test reads on another.
 */
#pragma once

// What a media session controller emits, as lines a test compares.
#include "media/win/win_audio_controller.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>
#include <utility>

// "song|artist|cover file|playing" ("absent" for no record).
inline QString show(const OptionalAudioMeta &meta) {
    if (!meta)
        return QStringLiteral("absent");
    const auto text = [](const std::optional<QString> &t) { return t ? *t : QStringLiteral("-"); };
    QString playing = QStringLiteral("-");
    // An unset playing state stays "-", distinct from paused: a song "A" with nothing else set
    // gives "A|-|-|-".
    if (meta->playing)
        playing = *meta->playing ? QStringLiteral("playing") : QStringLiteral("paused");
    return text(meta->song) + u'|' + text(meta->artist) + u'|' +
           (meta->cover_file ? QFileInfo(*meta->cover_file).fileName() : QStringLiteral("-")) +
           u'|' + playing + (meta->cover_url ? QStringLiteral("|url") : QString());
}

// "ADDED <id> '<display name>'[ active][ blocked]".
inline QString show(const AudioSource &source, AudioSource::Action action) {
    // Indexed by the action's numeric value, so the order here must match the enumerators.
    static const char *const names[] = {"REMOVED", "ADDED", "CHANGED"};
    return QString::fromLatin1(names[action]) + u' ' + source.name + u' ' + u'\'' +
           source.display_name + u'\'' + (source.active ? QStringLiteral(" active") : QString()) +
           (source.disallowed ? QStringLiteral(" blocked") : QString());
}

// Collects what the controller emits, from whichever thread it comes.
class Recorder {
public:
    // Direct connections run the lambdas on the emitting thread, so no event loop is needed. They
    // capture this recorder but end only with the controller, so the recorder must outlive the
    // controller's last signal.
    void connect_to(WinAudioController &controller) {
        QObject::connect(
            &controller, &BaseAudioController::meta_changed, &controller,
            [this](const OptionalAudioMeta &meta) { add(_metas, show(meta)); },
            Qt::DirectConnection);
        QObject::connect(
            &controller, &BaseAudioController::source_changed, &controller,
            [this](const AudioSource &source, AudioSource::Action action) {
                add(_sources, show(source, action));
            },
            Qt::DirectConnection);
    }
    QStringList take_metas() { return take(_metas); }
    QStringList take_sources() { return take(_sources); }
    // What came so far, kept, for a test that waits for it.
    QStringList metas() { return peek(_metas); }
    QStringList sources() { return peek(_sources); }

private:
    void add(QStringList &list, const QString &entry) {
        std::lock_guard guard(_lock);
        list.append(entry);
    }
    QStringList peek(const QStringList &list) {
        std::lock_guard guard(_lock);
        return list;
    }
    QStringList take(QStringList &list) {
        std::lock_guard guard(_lock);
        // Returns the lines and empties the list under one lock, so an entry added meanwhile lands
        // in the next take.
        return std::exchange(list, {});
    }
    std::mutex _lock;
    QStringList _metas;
    QStringList _sources;
};
