#pragma once
#include <cstdint>

namespace engine {

/// Timed work falls due this much early: frame times arrive as floats, and a wait of 0.1 s must
/// end after five frames of 0.02 s.
inline constexpr double kTimeEpsilon = 1e-6;

/// The clocks of a world. Scaled time follows `timeScale`; unscaled time always runs.
struct Time {
    /// Seconds of the current frame on the scaled clock (inside a physics step: the step length).
    float deltaTime = 0.0f;
    /// Seconds of the current frame on the unscaled clock.
    float unscaledDeltaTime = 0.0f;
    /// 0 freezes physics steps, the scaled clock and everything timed on it.
    float timeScale = 1.0f;
    /// Length of one physics step.
    float fixedDeltaTime = 0.02f;
    /// A longer frame is clamped to this so one stall does not throw the game far ahead.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// At most this many physics steps per frame; the rest of a slow frame is dropped.
    int maxStepsPerFrame = 5;
    /// Frames per second the loop aims for (the real-time loop sleeps to hold it).
    int targetFrameRate = 60;

    double time = 0.0;          ///< scaled seconds since the world started
    double unscaledTime = 0.0;  ///< unscaled seconds since the world started
    double fixedTime = 0.0;     ///< scaled seconds of physics steps taken
    std::int64_t frameCount = 0;
    std::int64_t stepCount = 0;
    bool inPhysicsStep = false;

    double accumulator = 0.0;
};

}  // namespace engine
