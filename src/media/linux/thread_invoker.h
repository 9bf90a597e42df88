#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
    static void _execute(const std::shared_ptr<Call> &call);

    QObject *_context;
    std::mutex _mutex;
    bool _released = false;
    std::vector<std::weak_ptr<Call>> _pending;
};
