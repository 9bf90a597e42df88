#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GCancellable GCancellable;

// A thread with a GLib main context of its own, made its thread-default
// context: GLib objects created by work run here (libplayerctl's players, D-Bus
// calls) deliver their signals and replies on this thread. Other threads hand
// work over through a queue and never wait for it, so a piece of work that
// waits on another process holds up only the work queued behind it.
class PlayerThread {
public:
    PlayerThread();
    // stop() with nothing left to run.
    ~PlayerThread();

    PlayerThread(const PlayerThread &) = delete;
    PlayerThread &operator=(const PlayerThread &) = delete;

    // Queues work; from any thread, also from this one (it then runs after the
    // current piece). Dropped (false) once stop() has begun.
    bool post(std::function<void()> work);
    // Queues work and waits until it has run; false when it was dropped. Not
    // from this thread. For setting up and taking down only: a caller that
    // must stay responsive uses post().
    bool run_and_wait(std::function<void()> work);
    bool is_current() const;

    // Cancelled by stop(): calls made with it end at once when the thread is
    // being stopped, so a player that does not answer cannot hold up the exit.
    GCancellable *cancellable() const { return _cancellable; }

    // Asynchronous calls started on this thread count themselves in and out,
    // so that stop() lets their (cancelled) replies arrive before the thread
    // ends. This thread only.
    void begin_call() { ++_calls_out; }
    void end_call() { --_calls_out; }

    // Drops the queued work, cancels the running calls, runs `last` on this
    // thread (libplayerctl objects must go where they were made) and joins.
    // From the thread that created this object; later calls do nothing.
    void stop(std::function<void()> last = {});

private:
    static int _dispatch(void *self);
    void _run();
    void _schedule_locked();

    GMainContext *_context = nullptr;
    GCancellable *_cancellable = nullptr;
    std::mutex _mutex;
    std::deque<std::function<void()>> _queue;
    bool _scheduled = false;
    bool _stopping = false;
    bool _quit = false;
    int _calls_out = 0; // this thread only
    std::thread _thread;
    std::thread::id _id;
};
