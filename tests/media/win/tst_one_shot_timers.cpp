/*
 * Checks that OneShotTimers runs each started call exactly once on a thread of its own, and that
 * destroying it drops the calls still waiting for their delay.
 */
#include "media/win/one_shot_timers.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

class TestOneShotTimers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void each_call_runs_once_on_its_own_thread() {
        OneShotTimers timers;
        std::atomic<int> runs{0};
        std::thread::id first;
        std::thread::id second;
        timers.start(0ms, [&] {
            first = std::this_thread::get_id();
            ++runs;
        });
        timers.start(0ms, [&] {
            second = std::this_thread::get_id();
            ++runs;
        });
        // The plain thread ids may be read only once both calls are over, so this wait has to come
        // before the checks.
        timers.wait_idle();
        QCOMPARE(runs.load(), 2);
        QVERIFY(first != std::this_thread::get_id());
        QVERIFY(first != second);
    }

    void destruction_skips_waiting_calls() {
        // Declared outside the block so that it outlives the timers and can be read afterwards.
        std::atomic<bool> ran{false};
        {
            OneShotTimers timers;
            timers.start(1h, [&] { ran = true; });
        } // must not wait the hour
        QVERIFY(!ran.load());
    }

    void many_calls_in_a_row_all_run() {
        OneShotTimers timers;
        std::atomic<int> runs{0};
        for (int i = 0; i < 50; ++i)
            timers.start(0ms, [&] { ++runs; });
        timers.wait_idle();
        QCOMPARE(runs.load(), 50);
    }
};

QTEST_GUILESS_MAIN(TestOneShotTimers)
#include "tst_one_shot_timers.moc"
