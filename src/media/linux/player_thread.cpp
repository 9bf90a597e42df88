/*
 * Runs queued work on one thread that iterates its own GLib main context. post appends under
 * _mutex and attaches an idle source unless _scheduled says one is pending; that source's
 * _dispatch then empties the queue. stop replaces the queue with a closing sequence that ends by
 * setting _quit, which _run checks between iterations before it waits for outstanding calls and
 * returns.
 */
#include "media/linux/player_thread.h"

#include <gio/gio.h>

#include <memory>

PlayerThread::PlayerThread() : _context(g_main_context_new()), _cancellable(g_cancellable_new()) {
    _thread = std::thread([this] { _run(); });
    _id = _thread.get_id();
}

PlayerThread::~PlayerThread() {
    // The join in stop must precede the unrefs, since _run uses the context until it returns.
    stop();
    g_object_unref(_cancellable);
    g_main_context_unref(_context);
}

bool PlayerThread::is_current() const {
    return std::this_thread::get_id() == _id;
}

bool PlayerThread::post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    if (_stopping)
        return false;
    _queue.push_back(std::move(work));
    _schedule_locked();
    return true;
}

void PlayerThread::_schedule_locked() {
    if (_scheduled)
        return;
    _scheduled = true;
    // Attaching a source is GLib's thread-safe way to wake another context.
    GSource *source = g_idle_source_new();
    g_source_set_callback(source, &PlayerThread::_dispatch, this, nullptr);
    g_source_attach(source, _context);
    g_source_unref(source);
}

bool PlayerThread::run_and_wait(std::function<void()> work) {
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool ran = false;
        bool finished = false;
    };
    auto done = std::make_shared<Done>();
    // The wrapper's destruction (run or dropped) finishes the wait.
    struct Signal {
        std::shared_ptr<Done> done;
        ~Signal() {
            if (!done)
                return;
            {
                std::lock_guard lock(done->mutex);
                done->finished = true;
            }
            done->cv.notify_all();
        }
    };
    // Shared so that the wrapper stays copyable, as std::function requires; the destructor runs
    // once, with the last reference.
    auto signal = std::make_shared<Signal>();
    signal->done = done;
    post([work = std::move(work), signal, done]() mutable {
        work();
        std::lock_guard lock(done->mutex);
        done->ran = true;
    });
    // From here only the wrapper keeps the signal alive, so the wait also ends when post refuses
    // the work or stop drops it, with `ran` still false.
    signal.reset();
    std::unique_lock lock(done->mutex);
    done->cv.wait(lock, [&] { return done->finished; });
    return done->ran;
}

int PlayerThread::_dispatch(void *self) {
    auto *t = static_cast<PlayerThread *>(self);
    while (true) {
        std::function<void()> work;
        {
            std::lock_guard lock(t->_mutex);
            if (t->_queue.empty()) {
                // Cleared under the same lock as the empty check, so a later post attaches a new
                // source and its work is not stranded.
                t->_scheduled = false;
                return G_SOURCE_REMOVE;
            }
            work = std::move(t->_queue.front());
            t->_queue.pop_front();
        }
        // Runs with _mutex released, so the work may call post itself; the loop picks up what it
        // adds.
        work();
    }
}

void PlayerThread::_run() {
    g_main_context_push_thread_default(_context);
    while (true) {
        {
            std::lock_guard lock(_mutex);
            if (_quit)
                break;
        }
        g_main_context_iteration(_context, TRUE);
    }
    // Cancelled calls report back through the context: let them finish.
    while (_calls_out > 0)
        g_main_context_iteration(_context, TRUE);
    while (g_main_context_iteration(_context, FALSE)) {
    }
    g_main_context_pop_thread_default(_context);
}

void PlayerThread::stop(std::function<void()> last) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping || !_thread.joinable())
            return;
        _stopping = true;
        // Dropped on the thread itself: the work may hold objects that must
        // go there.
        auto dropped = std::make_shared<std::deque<std::function<void()>>>(std::move(_queue));
        _queue.clear();
        _queue.push_back([dropped] { dropped->clear(); });
        if (last)
            _queue.push_back(std::move(last));
        // Queued last, so the loop ends only after the dropped work is destroyed and `last` has
        // run.
        _queue.push_back([this] {
            std::lock_guard inner(_mutex);
            _quit = true;
        });
        _schedule_locked();
    }
    // Done outside the lock: _dispatch needs _mutex to reach the closing steps, so joining while
    // holding it would deadlock.
    g_cancellable_cancel(_cancellable);
    _thread.join();
}
