#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Ends a run whose analyser starts but never sends: a cava that waits for ever
// for its audio (cava 0.10's Windows input does, holding the lock its main
// thread needs) would otherwise leave the capture connecting for good.
//
// From construction until settle (the first frame has come, or the run is
// over) a thread of its own waits; if `limit` passes first, it calls
// `on_timeout` once, there, which is expected to end the child so that the
// reader's wait ends too. settle and the destructor return once that thread
// has ended, within the time on_timeout takes. Owned by the reader thread.
class FirstFrameWatch {
public:
    FirstFrameWatch(std::chrono::milliseconds limit, std::function<void()> on_timeout);
    ~FirstFrameWatch() { settle(); }

    FirstFrameWatch(const FirstFrameWatch &) = delete;
    FirstFrameWatch &operator=(const FirstFrameWatch &) = delete;

    void settle();
    // Whether on_timeout was called. Meaningful after settle.
    bool fired() const { return _fired; }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _settled = false;
    bool _fired = false;
    std::thread _thread;
};
