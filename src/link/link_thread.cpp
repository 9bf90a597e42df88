#include "link/link_thread.h"

LinkThread::LinkThread(std::function<void()> body) : _done(std::make_shared<Done>()) {
    _thread = std::thread([done = _done, body = std::move(body)] {
        // Marked done however the body ends: a worker never lets an exception
        // out, but a waiting owner must not depend on that.
        struct MarkDone {
            Done &d;
            ~MarkDone() {
                std::lock_guard lock(d.mutex);
                d.done = true;
                d.cv.notify_all();
            }
        } mark{*done};
        body();
    });
}

LinkThread &LinkThread::operator=(LinkThread &&other) noexcept {
    if (this != &other) {
        join();
        _done = std::move(other._done);
        _thread = std::move(other._thread);
    }
    return *this;
}

LinkThread::~LinkThread() {
    join();
}

bool LinkThread::join_for(std::chrono::milliseconds timeout) {
    if (!_thread.joinable())
        return true;
    {
        std::unique_lock lock(_done->mutex);
        if (!_done->cv.wait_for(lock, timeout, [this] { return _done->done; }))
            return false;
    }
    _thread.join();
    return true;
}

void LinkThread::join() {
    if (_thread.joinable())
        _thread.join();
}
