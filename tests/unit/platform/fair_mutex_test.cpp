#include "platform/fair_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace oru {
namespace {

using namespace std::chrono_literals;

// A thread that unlocks and locks again at once must not keep out one that waits.
TEST(FairMutexTest, AWaiterGoesBeforeTheOwnerWhoComesBack) {
    FairMutex mutex;
    std::atomic<bool> waiterHadIt = false;
    mutex.lock();
    std::jthread waiter([&] {
        mutex.lock();
        waiterHadIt = true;
        mutex.unlock();
    });
    // Once the waiter has queued, the first hand-over must be its.
    int rounds = 0;
    for (; rounds < 400 && !waiterHadIt; ++rounds) {
        std::this_thread::sleep_for(5ms);
        mutex.unlock();
        mutex.lock();
    }
    EXPECT_TRUE(waiterHadIt);
    mutex.unlock();
}

TEST(FairMutexTest, ItsOwnerMayLockItAgain) {
    FairMutex mutex;
    std::atomic<bool> otherHadIt = false;
    mutex.lock();
    mutex.lock();
    std::jthread other([&] {
        mutex.lock();
        otherHadIt = true;
        mutex.unlock();
    });
    mutex.unlock();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(otherHadIt);  // still held once
    mutex.unlock();
    other.join();
    EXPECT_TRUE(otherHadIt);
}

}  // namespace
}  // namespace oru
