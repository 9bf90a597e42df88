/*
 * Runs coroutine tasks on one detached thread. The first create_runner call builds the RunLoop and
 * starts its thread; resume_on_runner, _start and sleep_for then hand the loop callbacks through
 * post or post_at. The loop moves due timers into the ready queue and runs its entries in order.
 * _lock guards both queues but is released while work runs, so work may post more.
 */
#include "media/win/async_manager.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

// The runner's loop: a queue of ready work and a timetable, served by one
// thread. Every piece of work is short (a task runs only until its next
// awaiting point), so one lock around both queues is enough.
class RunLoop {
public:
    using Clock = std::chrono::steady_clock;

    void post(std::function<void()> work) {
        {
            std::lock_guard guard(_lock);
            _ready.push_back(std::move(work));
        }
        _wake.notify_one();
    }

    void post_at(Clock::time_point when, std::function<void()> work) {
        {
            std::lock_guard guard(_lock);
            _timers.emplace(when, std::move(work));
        }
        // Wakes the loop even from a timed wait, so that it works out its deadline again in case
        // this timer is now the earliest.
        _wake.notify_one();
    }

    [[noreturn]] void run() {
        std::unique_lock guard(_lock);
        for (;;) {
            const Clock::time_point now = Clock::now();
            // Due timers join the back of the ready queue in time order, behind work already
            // waiting there.
            while (!_timers.empty() && _timers.begin()->first <= now) {
                _ready.push_back(std::move(_timers.begin()->second));
                _timers.erase(_timers.begin());
            }
            if (_ready.empty()) {
                if (_timers.empty())
                    _wake.wait(guard);
                else
                    _wake.wait_until(guard, _timers.begin()->first);
                // Starting over after either wait makes a spurious wake-up harmless and lets a
                // timer that has just come due be moved across.
                continue;
            }
            std::function<void()> work = std::move(_ready.front());
            _ready.pop_front();
            guard.unlock();
            work();
            work = nullptr; // release what it captured before taking the lock again
            guard.lock();
        }
    }

    std::thread::id thread_id;

private:
    std::mutex _lock;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _ready;
    std::multimap<Clock::time_point, std::function<void()>> _timers;
};

namespace {

std::once_flag g_create_once;
RunLoop *g_loop = nullptr; // never deleted: the detached runner uses it until exit
std::atomic<int> g_threads_started{0};
thread_local bool tl_on_runner = false;

RunLoop &create_runner() {
    std::call_once(g_create_once, [] {
        auto *loop = new RunLoop;
        std::thread runner([loop] {
            tl_on_runner = true;
            loop->run();
        });
        // Set inside call_once, before create_runner hands the loop to anyone, so no posted work
        // can run ahead of it.
        loop->thread_id = runner.get_id();
        runner.detach();
        g_threads_started.fetch_add(1);
        g_loop = loop;
    });
    return *g_loop;
}

} // namespace

namespace async_detail {

void resume_on_runner(std::coroutine_handle<> handle) {
    create_runner().post([handle] { handle.resume(); });
}

bool is_runner_thread() noexcept {
    return tl_on_runner;
}

} // namespace async_detail

AsyncManager::AsyncManager() : _loop(&create_runner()) {}

void AsyncManager::_start(std::coroutine_handle<> root) const {
    _loop->post([root] { root.resume(); });
}

Task<void> AsyncManager::sleep_for(std::chrono::nanoseconds delay, Completion<void> wake) {
    const auto when =
        RunLoop::Clock::now() + std::chrono::duration_cast<RunLoop::Clock::duration>(delay);
    // The timer and the caller share the state of `wake`: the first to resolve it resumes the task
    // and the later one is ignored. After an early wake the timer entry stays in the timetable
    // until it is due.
    create_runner().post_at(when, [wake] { wake.resolve(); });
    co_await wake;
}

bool AsyncManager::is_runner_thread() const noexcept {
    return tl_on_runner;
}

std::thread::id AsyncManager::runner_thread_id() const noexcept {
    return _loop->thread_id;
}

int AsyncManager::runner_threads_started() noexcept {
    return g_threads_started.load();
}
