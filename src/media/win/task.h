#pragma once

#ifndef Q_MOC_RUN // this moc cannot parse <compare>, which <coroutine> pulls in
#include <coroutine>
#endif
#include <exception>
#include <optional>
#include <utility>

// A lazily started coroutine that produces a T (or fails). It starts when it is
// awaited by another task or handed to AsyncManager, and it resumes its awaiter
// directly when it finishes, so a chain of awaited tasks stays on the runner
// thread. A Task owns its coroutine frame.
template <typename T = void> class [[nodiscard]] Task;

namespace task_detail {

class PromiseBase {
public:
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) const noexcept {
            std::coroutine_handle<> next = self.promise()._continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept { _error = std::current_exception(); }
    void set_continuation(std::coroutine_handle<> next) noexcept { _continuation = next; }

protected:
    void rethrow_if_failed() const {
        if (_error)
            std::rethrow_exception(_error);
    }

private:
    std::coroutine_handle<> _continuation;
    std::exception_ptr _error;
};

template <typename T> class Promise : public PromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <typename U> void return_value(U &&value) { _value.emplace(std::forward<U>(value)); }
    T take_result() {
        rethrow_if_failed();
        return std::move(*_value);
    }

private:
    std::optional<T> _value;
};

template <> class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void take_result() const { rethrow_if_failed(); }
};

} // namespace task_detail

template <typename T> class [[nodiscard]] Task {
public:
    using promise_type = task_detail::Promise<T>;
    using value_type = T;

    Task(Task &&other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task &operator=(Task &&other) noexcept {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() {
        if (_handle)
            _handle.destroy();
    }

    // Awaiting a task starts it and resumes the awaiter when it has finished.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept {
        _handle.promise().set_continuation(awaiter);
        return _handle;
    }
    T await_resume() { return _handle.promise().take_result(); }

private:
    friend promise_type;
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : _handle(handle) {}

    std::coroutine_handle<promise_type> _handle;
};

namespace task_detail {

template <typename T> Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

} // namespace task_detail
