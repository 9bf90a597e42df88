// Leaves the runner busy with tasks that never end and returns from main: the
// process must still exit at once with status 0.
#include "media/win/async_manager.h"

#include <chrono>
#include <cstdio>

namespace {

Task<void> endless() {
    for (;;)
        co_await AsyncManager::sleep_for(std::chrono::milliseconds(1));
}

Task<void> stuck() {
    co_await Completion<void>();
}

Task<int> answer() {
    co_await AsyncManager::sleep_for(std::chrono::milliseconds(1));
    co_return 42;
}

} // namespace

int main() {
    AsyncManager runner;
    runner.call_async_and_forget(endless());
    runner.call_async_and_forget(stuck());
    const int value = runner.call_async(answer());
    std::printf("answer %d\n", value);
    return value == 42 ? 0 : 1;
}
