#pragma once

// One-line texts for the media controller's notices, so a test can compare a
// whole sequence of events at once.

#include "media/core/audio_meta.h"
#include "media/core/audio_source.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

namespace media_events {

// "meta Alpha playing" / "meta Alpha paused" / "meta Alpha" / "meta none";
// with `cover`, the cover file's name follows ("meta Alpha playing cover.png").
inline QString meta_text(const OptionalAudioMeta &m, bool cover = false) {
    if (!m)
        return QStringLiteral("meta none");
    QString out = QStringLiteral("meta ") + m->song.value_or(QStringLiteral("?"));
    if (m->playing)
        out += *m->playing ? QStringLiteral(" playing") : QStringLiteral(" paused");
    if (cover && m->cover_file && !m->cover_file->isEmpty())
        out += u' ' + QFileInfo(*m->cover_file).fileName();
    return out;
}

// "ADDED mpv" / "CHANGED mpv*" (active) / "CHANGED mpv!" (disallowed).
inline QString source_text(const AudioSource &s, AudioSource::Action action) {
    static const char *NAMES[] = {"REMOVED", "ADDED", "CHANGED"};
    return QString::fromLatin1(NAMES[action]) + u' ' + s.name + (s.active ? "*" : "") +
           (s.disallowed ? "!" : "");
}

// Waits, the event loop running, until `log` holds `entry`; when it never
// does, says what it holds.
inline bool wait_for_entry(const QStringList &log, const QString &entry, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!log.contains(entry) && !deadline.hasExpired())
        QTest::qWait(20);
    if (!log.contains(entry))
        qWarning().noquote() << "waited for" << entry << "log:" << log;
    return log.contains(entry);
}

} // namespace media_events
