#pragma once

#include "fake_thumbnail.h"
#include "media/win/async_manager.h"
#include "media/win/media_platform.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// A scripted media session. The test changes it between passes; the poll,
// the controller's handlers and the metadata threads read it, so every field
// is behind one lock.
class FakeSession : public MediaSession {
public:
    FakeSession(QString id, PlaybackStatus status, QString title)
        : _id(std::move(id)), _status(status) {
        _properties = MediaProperties{std::move(title), QStringLiteral("Artist of ") + _id,
                                      QString(), nullptr};
    }

    void set_status(PlaybackStatus status) {
        locked([&] { _status = status; });
    }
    void set_timeline(qint64 start_s, qint64 end_s) {
        locked([&] {
            _timeline =
                TimelineProperties{std::chrono::seconds(start_s), std::chrono::seconds(end_s)};
        });
    }
    void set_title(const QString &title) {
        locked([&] { _properties->title = title; });
    }
    void set_properties(std::optional<MediaProperties> properties) {
        locked([&] { _properties = std::move(properties); });
    }
    // Every state read fails with this message while it is set.
    void set_failure(const QString &message) {
        locked([&] { _failure = message; });
    }
    // From now on property readings and commands wait without answering,
    // until release_answers() lets them all go on.
    void hold_answers() {
        locked([&] { _holding = true; });
    }
    void release_answers() {
        QList<Completion<void>> held;
        locked([&] {
            _holding = false;
            held.swap(_held);
        });
        for (const Completion<void> &answer : held)
            answer.resolve();
    }
    QStringList commands() const {
        std::lock_guard guard(_lock);
        return _commands;
    }

    QString source_app_user_model_id() const override { return _id; }
    PlaybackStatus playback_status() const override {
        std::lock_guard guard(_lock);
        _throw_if_failing();
        return _status;
    }
    TimelineProperties timeline_properties() const override {
        std::lock_guard guard(_lock);
        _throw_if_failing();
        return _timeline;
    }
    Task<std::optional<MediaProperties>> try_get_media_properties() override {
        co_await AsyncManager::sleep_for(std::chrono::milliseconds(0));
        co_await _answer();
        std::lock_guard guard(_lock);
        _throw_if_failing();
        co_return _properties;
    }
    Task<void> try_toggle_play_pause() override { return _command(QStringLiteral("toggle")); }
    Task<void> try_skip_next() override { return _command(QStringLiteral("next")); }
    Task<void> try_skip_previous() override { return _command(QStringLiteral("previous")); }

private:
    template <typename F> void locked(F &&change) {
        std::lock_guard guard(_lock);
        change();
    }
    // A completion has one awaiter: each held call gets its own.
    Task<void> _answer() {
        Completion<void> answer;
        bool holding = false;
        locked([&] {
            holding = _holding;
            if (holding)
                _held.append(answer);
        });
        if (holding)
            co_await answer;
    }
    void _throw_if_failing() const {
        if (!_failure.isEmpty())
            throw PlatformError(_failure.toStdString());
    }
    Task<void> _command(QString name) {
        co_await AsyncManager::sleep_for(std::chrono::milliseconds(0));
        co_await _answer();
        std::lock_guard guard(_lock);
        _throw_if_failing();
        _commands.append(name);
    }

    const QString _id;
    mutable std::mutex _lock;
    PlaybackStatus _status;
    TimelineProperties _timeline{};
    std::optional<MediaProperties> _properties;
    QString _failure;
    QStringList _commands;
    bool _holding = false;
    QList<Completion<void>> _held;
};

class FakeSessionManager : public MediaSessionManager {
public:
    explicit FakeSessionManager(QList<MediaSessionPtr> sessions) : _sessions(std::move(sessions)) {}
    QList<MediaSessionPtr> get_sessions() const override { return _sessions; }

private:
    QList<MediaSessionPtr> _sessions;
};

// The platform, with the poll under the test's control: every manager request
// waits until run_pass() lets it through, so the test runs the poll one pass
// at a time.
class FakeMediaPlatform : public MediaPlatform {
public:
    void set_sessions(QList<MediaSessionPtr> sessions) {
        std::lock_guard guard(_lock);
        _sessions = std::move(sessions);
    }
    void set_display_name(const QString &id, const QString &name) {
        std::lock_guard guard(_lock);
        _names.insert(id, name);
    }
    // The manager request fails with this message while it is set.
    void set_manager_failure(const QString &message) {
        std::lock_guard guard(_lock);
        _manager_failure = message;
    }

    // Lets one pass run and returns when it has finished and the poll asks
    // for the manager again; false when the poll does not come.
    bool run_pass() {
        std::unique_lock guard(_lock);
        if (!_changed.wait_for(guard, std::chrono::seconds(30), [this] { return _waiting > 0; }))
            return false;
        const int next = _requests + 1;
        Completion<void> gate = _gate;
        --_waiting;
        guard.unlock();
        gate.resolve();
        guard.lock();
        return _changed.wait_for(guard, std::chrono::seconds(30),
                                 [this, next] { return _requests >= next && _waiting > 0; });
    }

    // Returns once the poll waits for a manager; false when it does not come.
    bool wait_for_request() {
        std::unique_lock guard(_lock);
        return _changed.wait_for(guard, std::chrono::seconds(30), [this] { return _waiting > 0; });
    }
    // How many managers the poll has received.
    int managers_given() {
        std::lock_guard guard(_lock);
        return _given;
    }

    // From now on manager requests pass without waiting.
    void release() {
        Completion<void> gate;
        {
            std::lock_guard guard(_lock);
            _released = true;
            if (_waiting == 0)
                return;
            _waiting = 0;
            gate = _gate;
        }
        gate.resolve();
    }

    Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override {
        Completion<void> gate;
        {
            std::lock_guard guard(_lock);
            ++_requests;
            if (!_released) {
                _gate = gate;
                ++_waiting;
            } else {
                gate.resolve();
            }
        }
        _changed.notify_all();
        co_await gate;
        std::lock_guard guard(_lock);
        ++_given;
        if (!_manager_failure.isEmpty())
            throw PlatformError(_manager_failure.toStdString());
        co_return std::make_shared<FakeSessionManager>(_sessions);
    }

    QString app_display_name(const QString &id) override {
        std::lock_guard guard(_lock);
        const auto it = _names.constFind(id);
        if (it == _names.constEnd())
            throw PlatformError("no application information");
        return *it;
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    QList<MediaSessionPtr> _sessions;
    QHash<QString, QString> _names;
    QString _manager_failure;
    Completion<void> _gate;
    int _requests = 0;
    int _given = 0;
    int _waiting = 0;
    bool _released = false;
};
