#include "thread_invoker.h"

#include <QThread>

#include <condition_variable>

struct ThreadInvoker::Call {
    enum State { PENDING, RUNNING, DONE, DROPPED };
    std::mutex mutex;
    std::condition_variable done;
    State state = PENDING;
    const std::function<void()> *work = nullptr; // lives on the waiting caller's stack
};

ThreadInvoker::ThreadInvoker(QObject *context) : _context(context) {}

ThreadInvoker::~ThreadInvoker() {
    release();
}

void ThreadInvoker::_execute(const std::shared_ptr<Call> &call) {
    {
        std::lock_guard lock(call->mutex);
        if (call->state != Call::PENDING)
            return; // its caller has already given up
        call->state = Call::RUNNING;
    }
    (*call->work)();
    {
        std::lock_guard lock(call->mutex);
        call->state = Call::DONE;
    }
    call->done.notify_all();
}

bool ThreadInvoker::run(const std::function<void()> &work) {
    if (QThread::currentThread() == _context->thread()) {
        work();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->work = &work;
    {
        std::lock_guard lock(_mutex);
        if (_released)
            return false;
        std::erase_if(_pending, [](const std::weak_ptr<Call> &w) { return w.expired(); });
        _pending.push_back(call);
    }
    // Posted to the context object: should it be destroyed first, Qt discards
    // the event, and release() in our destructor has already freed the caller.
    QMetaObject::invokeMethod(
        _context, [call] { _execute(call); }, Qt::QueuedConnection);

    // Nothing of this object is touched after the wait: it may be gone by then.
    std::unique_lock lock(call->mutex);
    call->done.wait(lock,
                    [&] { return call->state == Call::DONE || call->state == Call::DROPPED; });
    return call->state == Call::DONE;
}

void ThreadInvoker::release() {
    std::vector<std::shared_ptr<Call>> calls;
    {
        std::lock_guard lock(_mutex);
        _released = true;
        for (const std::weak_ptr<Call> &w : _pending) {
            if (std::shared_ptr<Call> c = w.lock())
                calls.push_back(std::move(c));
        }
        _pending.clear();
    }
    for (const std::shared_ptr<Call> &call : calls) {
        {
            std::lock_guard lock(call->mutex);
            // RUNNING cannot be seen here: only the owning thread runs calls,
            // and it is the one releasing.
            if (call->state == Call::PENDING)
                call->state = Call::DROPPED;
        }
        call->done.notify_all();
    }
}
