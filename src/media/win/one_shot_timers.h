#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs each call on a short-lived thread of its own after a delay. Calls are
// neither merged nor cancelled one by one; destroying the object skips the
// calls still waiting and joins every thread.
class OneShotTimers {
public:
    OneShotTimers() = default;
    OneShotTimers(const OneShotTimers &) = delete;
    OneShotTimers &operator=(const OneShotTimers &) = delete;
    ~OneShotTimers();

    void start(std::chrono::milliseconds delay, std::function<void()> call);

    // Blocks until every call started so far has run (or been skipped).
    void wait_idle();

private:
    struct Timer {
        std::thread thread;
        std::shared_ptr<bool> done; // written and read under _lock
    };

    std::vector<std::thread> _take_finished_locked();

    std::mutex _lock;
    std::condition_variable _cancel;
    bool _cancelled = false;
    std::vector<Timer> _timers;
};
