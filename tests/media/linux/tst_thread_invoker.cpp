#include "media/linux/thread_invoker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

class TestThreadInvoker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runs_on_the_owning_thread_and_waits();
    void owner_thread_runs_inline_also_nested();
    void release_frees_a_waiting_caller();
    void many_callers();
};

void TestThreadInvoker::runs_on_the_owning_thread_and_waits() {
    std::optional<std::jthread> caller; // joined after the invoker has released it
    QObject context;
    ThreadInvoker invoker(&context);
    QThread *ran_on = nullptr;
    std::atomic<bool> returned{false};
    bool ok = false;
    caller.emplace([&] {
        ok = invoker.run([&] { ran_on = QThread::currentThread(); });
        returned = true;
    });
    // The caller waits until the owning thread turns its event loop.
    QTest::qSleep(50);
    QVERIFY(!returned);
    QTRY_VERIFY(returned.load());
    caller.reset();
    QVERIFY(ok);
    QCOMPARE(ran_on, QThread::currentThread());
}

void TestThreadInvoker::owner_thread_runs_inline_also_nested() {
    std::optional<std::jthread> caller;
    QObject context;
    ThreadInvoker invoker(&context);
    int depth = 0;
    QVERIFY(invoker.run([&] {
        ++depth;
        QVERIFY(invoker.run([&] { ++depth; }));
    }));
    QCOMPARE(depth, 2);

    // A call from another thread whose work calls back in does not deadlock.
    caller.emplace([&] { invoker.run([&] { invoker.run([&] { ++depth; }); }); });
    QTRY_COMPARE(depth, 3);
}

void TestThreadInvoker::release_frees_a_waiting_caller() {
    std::optional<std::jthread> caller;
    QObject context;
    ThreadInvoker invoker(&context);
    std::atomic<int> result{-1};
    bool ran = false;
    caller.emplace([&] { result = invoker.run([&] { ran = true; }) ? 1 : 0; });
    QTest::qSleep(50); // the caller now waits; this thread does not serve it
    // Exactly what the application does before joining the link's listener.
    invoker.release();
    caller.reset();
    QCOMPARE(result.load(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!ran);

    // Later calls from other threads fail at once; the owner still runs inline.
    std::jthread([&] { result = invoker.run([&] { ran = true; }) ? 1 : 0; }).join();
    QCOMPARE(result.load(), 0);
    QVERIFY(!ran);
    QVERIFY(invoker.run([&] { ran = true; }));
    QVERIFY(ran);
}

void TestThreadInvoker::many_callers() {
    std::vector<std::jthread> callers;
    QObject context;
    ThreadInvoker invoker(&context);
    int counter = 0; // touched only on this thread
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                invoker.run([&] { ++counter; });
        });
    }
    QTRY_COMPARE(counter, 800);
    callers.clear();
}

QTEST_GUILESS_MAIN(TestThreadInvoker)
#include "tst_thread_invoker.moc"
