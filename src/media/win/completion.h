#pragma once

#ifndef Q_MOC_RUN // this moc cannot parse <compare>, which <coroutine> pulls in
#include <coroutine>
#endif
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace async_detail {
// Both are defined by the runner (async_manager.cpp).
void resume_on_runner(std::coroutine_handle<> handle);
bool is_runner_thread() noexcept;
} // namespace async_detail

// A result that some other thread delivers (a platform callback, a timer) and
// that one task on the runner awaits. The awaiting task is suspended, so the
// runner serves other tasks meanwhile, and it is resumed on the runner thread.
// Copies share one state (so even a const copy can finish it); the first
// `resolve` or `fail` wins and later ones are ignored, which lets a timer and a
// wake-up race for the same completion.
template <typename T = void> class Completion {
    struct Empty {};
    using Stored = std::conditional_t<std::is_void_v<T>, Empty, T>;

    struct State {
        std::mutex lock;
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };

public:
    Completion() : _state(std::make_shared<State>()) {}

    template <typename... Args> bool resolve(Args &&...args) const {
        return _finish([&](State &s) { s.value.emplace(std::forward<Args>(args)...); });
    }

    bool fail(std::exception_ptr error) const {
        return _finish([&](State &s) { s.error = std::move(error); });
    }

    bool is_done() const {
        std::lock_guard guard(_state->lock);
        return _state->done;
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const {
                std::lock_guard guard(state->lock);
                return state->done;
            }
            bool await_suspend(std::coroutine_handle<> handle) const {
                if (!async_detail::is_runner_thread())
                    throw std::logic_error("a completion can only be awaited on the runner thread");
                std::lock_guard guard(state->lock);
                if (state->done)
                    return false;
                state->waiter = handle;
                return true;
            }
            T await_resume() const {
                std::lock_guard guard(state->lock);
                if (state->error)
                    std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>)
                    return std::move(*state->value);
            }
        };
        return Awaiter{_state};
    }

private:
    template <typename Store> bool _finish(Store &&store) const {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard guard(_state->lock);
            if (_state->done)
                return false;
            store(*_state);
            _state->done = true;
            waiter = std::exchange(_state->waiter, {});
        }
        if (waiter)
            async_detail::resume_on_runner(waiter);
        return true;
    }

    std::shared_ptr<State> _state;
};
