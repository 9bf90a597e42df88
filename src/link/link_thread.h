#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A worker thread whose end can be awaited with a deadline. The GUI thread
// must never wait unboundedly for a thread that may itself be waiting for the
// GUI thread (a phone command marshalled there), so the owner first waits a
// bounded time and keeps a thread that has not ended yet for a later join.
class LinkThread {
public:
    LinkThread() = default;
    explicit LinkThread(std::function<void()> body);
    LinkThread(LinkThread &&) noexcept = default;
    LinkThread &operator=(LinkThread &&) noexcept;
    LinkThread(const LinkThread &) = delete;
    LinkThread &operator=(const LinkThread &) = delete;
    // Joins: a thread still running when its owner goes is waited for.
    ~LinkThread();

    bool joinable() const { return _thread.joinable(); }
    // Waits until the body has returned, at most `timeout`, and joins the
    // thread then. Returns whether it has been joined (or was never started).
    bool join_for(std::chrono::milliseconds timeout);
    void join();

private:
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    std::shared_ptr<Done> _done;
    std::thread _thread;
};
