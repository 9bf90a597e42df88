#include "media/win/async_manager.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

Task<std::thread::id> runner_id() {
    co_return std::this_thread::get_id();
}

Task<int> fail_with(const char *message) {
    co_await AsyncManager::sleep_for(0ms);
    throw std::runtime_error(message);
}

Task<int> value(int v) {
    co_return v;
}

Task<int> add_awaited(int a, int b) {
    const int x = co_await value(a);
    const int y = co_await value(b);
    co_return x + y;
}

// A stand-in for the session poll: endless passes with a long wait between them.
Task<void> poll_like(std::atomic<int> *passes) {
    for (;;) {
        passes->fetch_add(1);
        co_await AsyncManager::sleep_for(1h);
    }
}

Task<void> record_around(std::vector<QString> *log, Completion<void> gate) {
    log->push_back(QStringLiteral("A before"));
    co_await gate;
    log->push_back(QStringLiteral("A after"));
}

Task<void> record(std::vector<QString> *log, QString entry) {
    log->push_back(std::move(entry));
    co_return;
}

Task<void> nested_call(AsyncManager runner) {
    runner.call_async(value(1));
    co_return;
}

Task<int> sleep_until_woken(Completion<void> wake) {
    co_await AsyncManager::sleep_for(1h, wake);
    co_return 7;
}

// Answers only when `answer` is resolved; `finished` says that it did.
Task<int> answer_when(Completion<void> answer, std::shared_ptr<std::atomic<bool>> finished) {
    co_await answer;
    finished->store(true);
    co_return 9;
}

Task<void> bump(int *counter) {
    ++*counter; // only the runner thread touches it
    co_return;
}

} // namespace

class TestAsyncManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void constructions_share_one_runner_thread() {
        std::vector<std::thread::id> ids(8);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < ids.size(); ++i)
            threads.emplace_back([&ids, i] { ids[i] = AsyncManager().runner_thread_id(); });
        for (std::thread &t : threads)
            t.join();

        const AsyncManager a;
        const AsyncManager b;
        QCOMPARE(AsyncManager::runner_threads_started(), 1);
        QCOMPARE(a.runner_thread_id(), b.runner_thread_id());
        for (const std::thread::id &id : ids)
            QCOMPARE(id, a.runner_thread_id());

        const std::thread::id ran_on = b.call_async(runner_id());
        QCOMPARE(ran_on, a.runner_thread_id());
        QVERIFY(ran_on != std::this_thread::get_id());
        QVERIFY(!a.is_runner_thread());
    }

    void failure_reaches_caller_and_runner_goes_on() {
        const AsyncManager runner;
        try {
            runner.call_async(fail_with("device gone"));
            QFAIL("the task's failure was not raised");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("device gone"));
        }
        QCOMPARE(runner.call_async(add_awaited(40, 2)), 42);
    }

    void call_async_runs_while_poll_waits_between_passes() {
        const AsyncManager runner;
        static std::atomic<int> passes{0}; // the poll outlives this test: it never ends
        runner.call_async_and_forget(poll_like(&passes));
        // Tasks start in the order they were handed over, so by the time this
        // one runs the poll has made its first pass and is waiting.
        QCOMPARE(runner.call_async(value(5)), 5);
        QCOMPARE(passes.load(), 1);
        QCOMPARE(runner.call_async(value(6)), 6);
        QCOMPARE(passes.load(), 1);
    }

    void tasks_interleave_only_at_waiting_points() {
        const AsyncManager runner;
        std::vector<QString> log;
        Completion<void> gate;
        runner.call_async_and_forget(record_around(&log, gate));
        runner.call_async(record(&log, QStringLiteral("B")));
        gate.resolve(); // from this thread, as a platform callback would
        // A resumes on the runner before anything handed over after the
        // resolve; this barrier also makes `log` safe to read here.
        runner.call_async(record(&log, QStringLiteral("C")));
        const std::vector<QString> expected = {QStringLiteral("A before"), QStringLiteral("B"),
                                               QStringLiteral("A after"), QStringLiteral("C")};
        QCOMPARE(log, expected);
    }

    void sleep_ends_early_when_woken() {
        const AsyncManager runner;
        Completion<void> wake;
        int result = 0;
        std::thread caller([&] { result = runner.call_async(sleep_until_woken(wake)); });
        wake.resolve();
        caller.join();
        QCOMPARE(result, 7);
    }

    // A bounded wait gives up on a task that does not answer; the task goes
    // on without a waiter and its late result harms nothing.
    void bounded_call_gives_up_on_a_silent_task() {
        const AsyncManager runner;
        Completion<void> answer;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        try {
            runner.call_async(answer_when(answer, finished), 20ms);
            QFAIL("a task that never answered was waited for");
        } catch (const AsyncTimeout &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("no answer within 20 ms"));
        }
        QVERIFY(!finished->load());
        answer.resolve();
        // Tasks run in order: by the time this one runs the late one has ended.
        QCOMPARE(runner.call_async(value(3)), 3);
        QVERIFY(finished->load());
    }

    void bounded_call_in_time_gives_the_result_or_failure() {
        const AsyncManager runner;
        QCOMPARE(runner.call_async(add_awaited(40, 2), 10s), 42);
        try {
            runner.call_async(fail_with("device gone"), 10s);
            QFAIL("the task's failure was not raised");
        } catch (const AsyncTimeout &) {
            QFAIL("a failure in time was taken for a timeout");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("device gone"));
        }
    }

    void call_async_on_runner_is_refused() {
        const AsyncManager runner;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, runner.call_async(nested_call(runner)));
        QCOMPARE(runner.call_async(value(3)), 3);
    }

    void submissions_from_many_threads() {
        const AsyncManager runner;
        int counter = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&runner, &counter] {
                for (int i = 0; i < 50; ++i) {
                    if (i % 2)
                        runner.call_async(bump(&counter));
                    else
                        runner.call_async_and_forget(bump(&counter));
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        runner.call_async(value(0)); // every forgotten bump was queued before this
        QCOMPARE(runner.call_async(value(counter)), 300);
    }

    void pending_tasks_do_not_hold_up_exit() {
        QProcess probe;
        probe.start(QStringLiteral(ASYNC_EXIT_PROBE), QStringList());
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
#ifdef Q_OS_WIN
        // The probe's stdout is in text mode there.
        QCOMPARE(probe.readAllStandardOutput(), QByteArray("answer 42\r\n"));
#else
        QCOMPARE(probe.readAllStandardOutput(), QByteArray("answer 42\n"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestAsyncManager)
#include "tst_async_manager.moc"
