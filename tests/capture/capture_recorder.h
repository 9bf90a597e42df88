/*
 * Collects everything a capture emits into three lists that share one mutex and one condition
 * variable. Direct connections run the appending code on the emitting thread, which then wakes any
 * waiting test thread. The test builds the recorder before starting the capture, so the first
 * status is not missed, then blocks in one of the waits and reads copies of the lists.
 */
#pragma once

#include "capture/base_audio_capture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>

// Records what a capture emits, on the reader thread itself, so a test can
// wait for a status without an event loop and see the exact order.
class CaptureRecorder {
public:
    explicit CaptureRecorder(BaseAudioCapture &capture) {
        QObject::connect(
            &capture, &BaseAudioCapture::status_signal, &capture,
            [this](AudioCaptureStatus status) {
                std::lock_guard lock(_mutex);
                _statuses.append(status);
                _changed.notify_all();
            },
            Qt::DirectConnection);
        QObject::connect(
            &capture, &BaseAudioCapture::data_signal, &capture,
            [this](const SpectrumFrame &frame) {
                std::lock_guard lock(_mutex);
                _frames.append(frame);
                _changed.notify_all();
            },
            Qt::DirectConnection);
        QObject::connect(
            &capture, &BaseAudioCapture::problem_signal, &capture,
            [this](const CaptureProblem &problem) {
                std::lock_guard lock(_mutex);
                _problems.append(problem);
                _changed.notify_all();
            },
            Qt::DirectConnection);
    }

    QList<AudioCaptureStatus> statuses() const {
        std::lock_guard lock(_mutex);
        return _statuses;
    }

    QList<CaptureProblem> problems() const {
        std::lock_guard lock(_mutex);
        return _problems;
    }

    QList<SpectrumFrame> frames() const {
        std::lock_guard lock(_mutex);
        return _frames;
    }

    // Frames in a compact form: "Z" for silence, "L<n>" when every band is n %,
    // else the levels in hex.
    QStringList frame_texts() const {
        QStringList texts;
        // frames() locks once and returns a copy, so describing runs unlocked. Holding _mutex here
        // as well would deadlock, since it is not recursive.
        for (const SpectrumFrame &frame : frames())
            texts.append(describe(frame));
        return texts;
    }

    static QString describe(const SpectrumFrame &frame) {
        if (frame.is_silence())
            return QStringLiteral("Z");
        const QByteArray &levels = frame.levels();
        // The size test comes first because at(0) needs a non-empty array. A full frame with every
        // band at 11 gives "L11".
        if (levels.size() == SpectrumFrame::BANDS && levels.count(levels.at(0)) == levels.size())
            return QStringLiteral("L%1").arg(int(levels.at(0)));
        return QString::fromLatin1(levels.toHex());
    }

    // Waits until `status` has been emitted `count` times in all.
    bool wait_for(AudioCaptureStatus status, int count = 1,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(_mutex);
        // The condition is tested before sleeping, so a status that came earlier counts at once.
        // The count is a total since the last clear(): a second DISABLED needs count 2. Returns
        // false on timeout.
        return _changed.wait_for(lock, timeout, [&] { return _statuses.count(status) >= count; });
    }

    bool wait_for_frames(qsizetype count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return _frames.size() >= count; });
    }

    void clear() {
        std::lock_guard lock(_mutex);
        _statuses.clear();
        _frames.clear();
        _problems.clear();
    }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    QList<AudioCaptureStatus> _statuses;
    QList<SpectrumFrame> _frames;
    QList<CaptureProblem> _problems;
};
