#include "media/linux/thread_invoker.h"

#include <QThread>

#include <condition_variable>

struct ThreadInvoker::Call {
    enum State { PENDING, DONE, DROPPED };
    std::mutex mutex;
    std::condition_variable finished;
    State state = PENDING;
    const std::function<void()> *work = nullptr; // lives on the waiting caller's stack
};

// Lives on the owning thread; a queued call of its slot makes that thread
// take the waiting calls.
class ThreadInvoker::Relay : public QObject {
    Q_OBJECT
public:
    explicit Relay(ThreadInvoker *owner) : _owner(owner) {}

public Q_SLOTS:
    void drain() { _owner->_drain(); }

private:
    ThreadInvoker *_owner;
};

ThreadInvoker::ThreadInvoker(QObject *context)
    : _context(context), _relay(std::make_unique<Relay>(this)) {
    _relay->moveToThread(context->thread());
}

// The relay goes with us, and with it any drain still posted to it.
ThreadInvoker::~ThreadInvoker() {
    release();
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
        _queue.push_back(call);
    }
    QMetaObject::invokeMethod(_relay.get(), "drain", Qt::QueuedConnection);

    // Nothing of this object is touched after the wait: it may be gone by then.
    std::unique_lock lock(call->mutex);
    call->finished.wait(lock, [&] { return call->state != Call::PENDING; });
    return call->state == Call::DONE;
}

void ThreadInvoker::_drain() {
    while (true) {
        std::shared_ptr<Call> call;
        {
            std::lock_guard lock(_mutex);
            if (_queue.empty())
                return;
            call = std::move(_queue.front());
            _queue.pop_front();
        }
        // Its caller waits until the state changes, so `work` is alive.
        (*call->work)();
        {
            std::lock_guard lock(call->mutex);
            call->state = Call::DONE;
        }
        call->finished.notify_all();
    }
}

void ThreadInvoker::release() {
    std::deque<std::shared_ptr<Call>> dropped;
    {
        std::lock_guard lock(_mutex);
        _released = true;
        dropped.swap(_queue);
    }
    for (const std::shared_ptr<Call> &call : dropped) {
        {
            std::lock_guard lock(call->mutex);
            call->state = Call::DROPPED;
        }
        call->finished.notify_all();
    }
}

#include "thread_invoker.moc"
