/*
 * Delays each call on its own thread, with one lock and condition variable shared by them; a
 * thread marks itself done as its last step, and a later start() or wait_idle() joins it.
 */
#include "media/win/one_shot_timers.h"

OneShotTimers::~OneShotTimers() {
    {
        std::lock_guard guard(_lock);
        _cancelled = true;
    }
    _cancel.notify_all();
    wait_idle();
}

void OneShotTimers::start(std::chrono::milliseconds delay, std::function<void()> call) {
    auto done = std::make_shared<bool>(false);
    std::thread thread([this, delay, call = std::move(call), done] {
        bool cancelled = false;
        {
            std::unique_lock guard(_lock);
            // The result is the predicate's value: false after a full delay, true on cancellation,
            // even one set before the wait began.
            cancelled = _cancel.wait_for(guard, delay, [this] { return _cancelled; });
        }
        if (!cancelled)
            call();
        std::lock_guard guard(_lock);
        *done = true;
    });

    std::vector<std::thread> finished;
    {
        std::lock_guard guard(_lock);
        finished = _take_finished_locked();
        _timers.push_back(Timer{std::move(thread), std::move(done)});
    }
    for (std::thread &t : finished)
        t.join();
}

void OneShotTimers::wait_idle() {
    std::vector<Timer> all;
    {
        std::lock_guard guard(_lock);
        // Swapped out so that the joins run without the lock, which each thread takes once more
        // before it ends.
        all.swap(_timers);
    }
    for (Timer &timer : all)
        timer.thread.join();
}

std::vector<std::thread> OneShotTimers::_take_finished_locked() {
    std::vector<std::thread> finished;
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (*it->done) {
            finished.push_back(std::move(it->thread));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    return finished;
}
