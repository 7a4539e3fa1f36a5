#pragma once
// Holds a loop to a frame rate by sleeping out the rest of each frame. Deadlines advance by whole
// frames, so short sleeps and long frames average out instead of drifting; after a stall the
// schedule restarts rather than racing to catch up.
#include <chrono>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// `framesPerSecond` <= 0: no limit.
    explicit FrameLimiter(int framesPerSecond = 60);
    void SetRate(int framesPerSecond);
    /// The pause before the next frame may start, given the time now; advances the schedule.
    Clock::duration NextWait(Clock::time_point now);
    /// Sleeps for NextWait(now).
    void Wait();

private:
    Clock::duration period_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
