#pragma once
// The windowed game loop: opens the window and the renderer, then runs frames of the world at
// the pace of the clock, at most `frameCap` per second, until the window closes or the time is up.
// One frame, in this order:
//   1. window events (quit, resize, pointer, keys) and the scripted input due are handed on;
//   2. the world runs its frame with the real time since the last one (the renderer draws the
//      cameras and overlays in the world's late work);
//   3. screenshots that fell due are written from the finished picture;
//   4. the picture is shown (buffers swapped) and the limiter sleeps out the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/window/frame_limiter.h"
#include "engine/window/input_script.h"
#include "engine/window/window.h"

union SDL_Event;

namespace engine {

class World;

/// A PNG of the window to write when the clock reaches `seconds`.
struct ScreenshotRequest {
    std::string path;
    double seconds = 0.0;
};

class RealTimeLoop {
public:
    struct Options {
        Window::Settings window;
        int frameCap = 60;
        /// > 0: every frame advances the world by exactly this, as fast as the machine draws
        /// (repeatable screenshots for tests); 0: real time, capped at frameCap.
        float fixedFrameTime = 0.0f;
        /// Stop once the world's clock reaches this; 0: run until the window closes.
        double quitAfterSeconds = 0.0;
        std::vector<ScreenshotRequest> screenshots;
        /// Timed input played into the game (see InputScript).
        std::optional<InputScript> inputScript;
    };

    RealTimeLoop(World& world, Options options);
    ~RealTimeLoop();
    RealTimeLoop(const RealTimeLoop&) = delete;
    RealTimeLoop& operator=(const RealTimeLoop&) = delete;

    /// Opens the window and readies the renderer; false (with log lines) without a display or GL.
    bool Open();
    /// Runs until done. 0, or 1 when a screenshot could not be taken or written.
    int Run();
    void RequestQuit() { quit_ = true; }

    Window& window() { return window_; }
    Renderer& renderer() { return *renderer_; }
    /// The clock the loop's times are measured on: the world's game time (scaled, as the headless
    /// loop counts it).
    double clock() const;

    /// Every window event, before the loop's own handling (quit, resize).
    std::function<void(const SDL_Event&)> onEvent;
    /// Every scripted input event when due, with its point converted to window coordinates.
    std::function<void(const ScriptedInput&, Vec2 windowPoint)> onScriptedInput;

private:
    void PumpEvents();
    void PlayScript();
    void TakeScreenshots();

    World& world_;
    Options options_;
    Window window_;
    std::unique_ptr<Renderer> renderer_;
    FrameLimiter limiter_;
    std::vector<bool> shotTaken_;
    bool quit_ = false;
    int failures_ = 0;
};

}  // namespace engine
