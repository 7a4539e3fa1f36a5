/*
 * Checks the waiting time FrameLimiter returns before each frame. The tests pass made-up times
 * instead of reading a clock, and each call moves the limiter's schedule on, so the order of calls
 * matters.
 */
#include "engine/window/frame_limiter.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace std::chrono;

namespace {

using Clock = FrameLimiter::Clock;

TEST(FrameLimiter, QuickFramesWaitOutTheRestOfTheirSlot) {
    FrameLimiter limiter(50);  // 20 ms
    const Clock::time_point t0{};
    EXPECT_EQ(limiter.NextWait(t0), milliseconds(20));
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(25)), milliseconds(15)) << "5 ms of work into the 20-40 slot";
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(40)), milliseconds(20));
}

TEST(FrameLimiter, SlowFramesCatchUpOnceAndLongStallsStartAfresh) {
    FrameLimiter limiter(50);
    const Clock::time_point t0{};
    limiter.NextWait(t0);                                                  // next frame at 20
    // The slot ended at 40, so 45 is late. The next end stays at 60, which leaves 10 ms at time
    // 50.
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(45)), Clock::duration::zero()) << "late: go at once";
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(50)), milliseconds(10)) << "the schedule holds";
    // Too far behind to catch up: the schedule restarts at 500, so the next slot ends at 520.
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(500)), Clock::duration::zero());
    EXPECT_EQ(limiter.NextWait(t0 + milliseconds(505)), milliseconds(15)) << "after a stall, slots count from it";
}

TEST(FrameLimiter, NoRateMeansNoWaiting) {
    FrameLimiter limiter(0);
    EXPECT_EQ(limiter.NextWait(Clock::time_point{}), Clock::duration::zero());
    EXPECT_EQ(limiter.NextWait(Clock::time_point{} + milliseconds(1)), Clock::duration::zero());
}

}  // namespace
