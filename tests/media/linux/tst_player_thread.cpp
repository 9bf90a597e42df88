#include "media/linux/player_thread.h"

#include <gio/gio.h>

#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class TestPlayerThread : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void work_runs_in_order_on_its_own_context();
    void many_posters();
    void stop_drops_queued_work_and_runs_the_last_there();
};

void TestPlayerThread::work_runs_in_order_on_its_own_context() {
    PlayerThread thread;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> on_thread{true};
    for (int i = 0; i < 50; ++i) {
        thread.post([&, i] {
            // GLib objects made by the work report to this thread's context.
            if (!thread.is_current() || g_main_context_get_thread_default() == nullptr ||
                g_main_context_get_thread_default() == g_main_context_default())
                on_thread = false;
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    }
    QVERIFY(!thread.is_current());
    QVERIFY(thread.run_and_wait([] {}));
    QVERIFY(on_thread);
    std::lock_guard lock(mutex);
    QCOMPARE(order.size(), size_t(50));
    for (int i = 0; i < 50; ++i)
        QCOMPARE(order[size_t(i)], i);
}

void TestPlayerThread::many_posters() {
    PlayerThread thread;
    int counter = 0; // touched on the thread only
    {
        std::vector<std::jthread> posters;
        for (int t = 0; t < 4; ++t) {
            posters.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    thread.post([&] { ++counter; });
            });
        }
    }
    int seen = 0;
    QVERIFY(thread.run_and_wait([&] { seen = counter; }));
    QCOMPARE(seen, 800);
}

void TestPlayerThread::stop_drops_queued_work_and_runs_the_last_there() {
    PlayerThread thread;
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<int> ran{0};
    std::atomic<bool> last_on_thread{false};
    std::atomic<bool> first_started{false};
    // The first piece waits until the test lets it go; the rest queue behind.
    thread.post([&] {
        first_started = true;
        std::lock_guard wait(gate);
        ++ran;
    });
    for (int i = 0; i < 10; ++i)
        thread.post([&] { ++ran; });
    // Work already running is not dropped; only what waits in the queue is.
    QTRY_VERIFY(first_started);
    std::jthread stopper([&] { thread.stop([&] { last_on_thread = thread.is_current(); }); });
    // Once stop() has begun, nothing more is taken.
    QTRY_VERIFY(!thread.post([&] { ++ran; }));
    held.unlock();
    stopper.join();
    QCOMPARE(ran.load(), 1);
    QVERIFY(last_on_thread);
    QVERIFY(!thread.run_and_wait([] {}));
}

QTEST_GUILESS_MAIN(TestPlayerThread)
#include "tst_player_thread.moc"
