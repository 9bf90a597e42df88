#pragma once

#include "media/win/completion.h"
#include "media/win/task.h"

#include <chrono>
#ifndef Q_MOC_RUN // this moc cannot parse <compare>, which <coroutine> pulls in
#include <coroutine>
#endif
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

class RunLoop;

// A bounded call_async whose task did not finish in time. The task goes on
// on the runner; its result is dropped.
class AsyncTimeout : public std::runtime_error {
public:
    explicit AsyncTimeout(std::chrono::nanoseconds bound)
        : std::runtime_error(
              "no answer within " +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(bound).count()) +
              " ms") {}
};

namespace async_detail {

// The outermost coroutine of a submitted task: started on the runner, it
// destroys itself when it has finished.
struct Detached {
    struct promise_type {
        Detached get_return_object() noexcept {
            return Detached{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

// What call_async's caller waits for. The caller and the runner share it, so a
// caller that stops waiting leaves it safely to the runner. The runner hands
// everything over under the lock, including its last reference to a failure;
// a caller that took the outcome frees what it took.
template <typename T> class Outcome {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    void finish(std::optional<Stored> value, std::exception_ptr error) {
        std::lock_guard guard(_lock);
        _value = std::move(value);
        _error = std::move(error);
        _done = true;
        _finished.notify_all();
    }

    T wait() {
        std::unique_lock guard(_lock);
        _finished.wait(guard, [this] { return _done; });
        return _take();
    }

    T wait_for(std::chrono::nanoseconds bound) {
        std::unique_lock guard(_lock);
        if (!_finished.wait_for(guard, bound, [this] { return _done; }))
            throw AsyncTimeout(bound);
        return _take();
    }

private:
    T _take() {
        if (_error)
            std::rethrow_exception(std::exchange(_error, nullptr));
        if constexpr (!std::is_void_v<T>)
            return std::move(*_value);
    }

    std::mutex _lock;
    std::condition_variable _finished;
    bool _done = false;
    std::optional<Stored> _value;
    std::exception_ptr _error;
};

template <typename T> Detached settle(Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    std::optional<typename Outcome<T>::Stored> value;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            value.emplace();
        } else {
            value.emplace(co_await task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    {
        // The task's frame holds a reference to its failure too: drop it first.
        Task<T> finished = std::move(task);
    }
    outcome->finish(std::move(value), std::move(error));
}

template <typename T> Detached drop(Task<T> task) {
    try {
        co_await task;
    } catch (...) {
        // Nobody waits for this task, so nobody could be told.
    }
}

} // namespace async_detail

// Handle to the process-wide background runner: one thread running one loop of
// tasks (see Task). Tasks run one at a time and interleave only where they
// await (a Completion, a sleep, another task). The first construction starts
// the runner; every later one refers to the same runner. The runner thread is
// detached and its loop is never destroyed, so it never holds up process exit;
// tasks still pending then are abandoned.
class AsyncManager {
public:
    AsyncManager();

    // Runs `task` on the runner and waits for it; its failure is rethrown here.
    // Must not be called on the runner thread (the task could never start).
    template <typename T> T call_async(Task<T> task) const {
        return _submit(std::move(task))->wait();
    }

    // The same, waiting at most `bound`: then AsyncTimeout is thrown here and
    // the task goes on without a waiter. A platform call that never answers
    // holds its caller no longer than that. The task must own what it uses.
    template <typename T> T call_async(Task<T> task, std::chrono::nanoseconds bound) const {
        return _submit(std::move(task))->wait_for(bound);
    }

    // Hands `task` to the runner and returns at once; its result and any
    // failure are dropped.
    template <typename T> void call_async_and_forget(Task<T> task) const {
        _start(async_detail::drop(std::move(task)).handle);
    }

    // Inside a task: waits `delay`, or less when `wake` is resolved first.
    static Task<void> sleep_for(std::chrono::nanoseconds delay, Completion<void> wake = {});

    bool is_runner_thread() const noexcept;
    std::thread::id runner_thread_id() const noexcept;

    // How many runner threads this process has started (one, once any
    // AsyncManager exists).
    static int runner_threads_started() noexcept;

private:
    template <typename T> std::shared_ptr<async_detail::Outcome<T>> _submit(Task<T> task) const {
        if (is_runner_thread())
            throw std::logic_error("call_async on the runner thread would wait for itself");
        auto outcome = std::make_shared<async_detail::Outcome<T>>();
        _start(async_detail::settle(std::move(task), outcome).handle);
        return outcome;
    }

    void _start(std::coroutine_handle<> root) const;

    RunLoop *_loop;
};
