/*
 * Runs a one-shot timeout on its own thread, called off through a mutex-guarded flag.
 */
#include "capture/first_frame_watch.h"

FirstFrameWatch::FirstFrameWatch(std::chrono::milliseconds limit,
                                 std::function<void()> on_timeout) {
    _thread = std::thread([this, limit, on_timeout = std::move(on_timeout)] {
        std::unique_lock lock(_mutex);
        // True at once if settle ran before this wait began.
        if (_changed.wait_for(lock, limit, [this] { return _settled; }))
            return;
        _fired = true;
        lock.unlock();
        on_timeout();
    });
}

void FirstFrameWatch::settle() {
    {
        std::lock_guard lock(_mutex);
        _settled = true;
    }
    _changed.notify_all();
    // Already joined when the destructor follows an explicit settle.
    if (_thread.joinable())
        _thread.join();
}
