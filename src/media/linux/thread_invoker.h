#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Runs work on the thread that owns `context` and waits for it to finish.
// Called on that thread, the work runs at once (no self-deadlock). Before the
// owning thread blocks on something that may wait for a caller (joining the
// link's listener at exit), it calls release(): callers still waiting give up
// and later calls fail at once, so neither side waits for the other.
class ThreadInvoker {
public:
    explicit ThreadInvoker(QObject *context);
    ~ThreadInvoker();

    ThreadInvoker(const ThreadInvoker &) = delete;
    ThreadInvoker &operator=(const ThreadInvoker &) = delete;

    // True when the work ran; false when it was dropped by release().
    bool run(const std::function<void()> &work);
    // On the owning thread only.
    void release();

private:
    struct Call;
    class Relay;

    void _drain();

    QObject *_context;
    std::unique_ptr<Relay> _relay;
    std::mutex _mutex;
    bool _released = false;
    // Calls hand over through this queue and its mutex, not through the
    // posted event, so every hand-over is one a race detector can follow.
    std::deque<std::shared_ptr<Call>> _queue;
};
