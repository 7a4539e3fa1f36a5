/*
 * Paces a loop against a moving deadline: NextWait advances the deadline and works out the pause,
 * and Wait sleeps for it.
 */
#include "engine/window/frame_limiter.h"

#include <thread>

namespace engine {

FrameLimiter::FrameLimiter(int framesPerSecond) { SetRate(framesPerSecond); }

void FrameLimiter::SetRate(int framesPerSecond) {
    period_ = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))
                                  : Clock::duration::zero();
    // The next NextWait call then starts the schedule from its own time.
    started_ = false;
}

FrameLimiter::Clock::duration FrameLimiter::NextWait(Clock::time_point now) {
    if (period_ == Clock::duration::zero()) return Clock::duration::zero();
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += period_;                         // when the next frame may start
    // With a 10 ms period and a deadline of 110, a call at 115 waits nothing but keeps 110, so the
    // next deadline is 120; a call at 125 moves it to 125.
    if (now > next_ + period_) next_ = now;   // more than a frame behind: start afresh
    return next_ > now ? next_ - now : Clock::duration::zero();
}

void FrameLimiter::Wait() {
    const Clock::duration wait = NextWait(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
