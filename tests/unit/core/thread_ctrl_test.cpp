/*
 * Tests the life of a worker thread: setting its function, starting, stopping, starting again, and
 * ending by an exception.
 */
#include "core/thread_ctrl.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace oru {
namespace {

TEST(ThreadCtrlTest, RunsOneThreadAtATimeAndStopsItInMidPause) {
    std::atomic<int> interrupted = 0;
    ThreadCtrl thread;
    EXPECT_FALSE(thread.Start());
    // The pause lasts an hour, so the test ends soon only if Stop cuts it short, in which case
    // Pause returns false and the count rises.
    thread.SetFunc([&](const RunFlag& run) { interrupted += run.Pause(3'600'000) ? 0 : 1; });

    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(thread.Start());
        EXPECT_FALSE(thread.Start());
        EXPECT_FALSE(thread.SetFunc({}));
        thread.Stop();
        EXPECT_FALSE(thread.IsAlive());
        // The second round also shows that the refused SetFunc left the old function in place.
        EXPECT_EQ(interrupted, round);
    }
}

TEST(ThreadCtrlTest, AnExceptionEndsOnlyItsThread) {
    const ThreadCtrl::Function throwers[] = {
        [](const RunFlag&) { throw std::runtime_error("out of luck"); },
        [](const RunFlag&) { throw 42; },  // not every exception is a std::exception
    };
    for (const ThreadCtrl::Function& thrower : throwers) {
        ThreadCtrl thread;
        thread.SetFunc(thrower);
        ASSERT_TRUE(thread.Start());
        // An exception that left the thread's function uncaught would end the whole test program
        // through std::terminate.
        thread.Join();
        EXPECT_FALSE(thread.IsAlive());
    }
}

}  // namespace
}  // namespace oru
