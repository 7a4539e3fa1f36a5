#pragma once
// The windowed game loop: opens the window and the renderer, then runs frames of the world at
// the pace of the clock, at most `frameCap` per second, until the window closes or the time is up.
// One frame, in this order:
//   1. window events (quit, resize, pointer, keys) and the scripted input due are handed on
//      (F11 switches fullscreen on and off: the window takes the display's size);
//   2. the world runs its frame with the real time since the last one, then the renderer draws
//      it (cameras, then the UI);
//   3. screenshots and UI dumps that fell due are written from the finished picture;
//   4. the picture is shown (buffers swapped) and the limiter sleeps out the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/window/frame_limiter.h"
#include "engine/window/input_script.h"
#include "engine/window/sdl_event_translator.h"
#include "engine/window/window.h"

union SDL_Event;

namespace engine {

class Input;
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
        /// Stop once the loop's clock reaches this (0: after the first frame); none: run until
        /// the window closes.
        std::optional<double> quitAfterSeconds;
        std::vector<ScreenshotRequest> screenshots;
        /// Text files listing where each UI element was drawn (UISystem::DescribeDrawList), written
        /// like screenshots.
        std::vector<ScreenshotRequest> uiDumps;
        /// Timed input played into the game (see InputScript).
        std::optional<InputScript> inputScript;
        /// Edge smoothing of the screen's picture.
        AntiAliasing antiAliasing = AntiAliasing::fxaa;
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

    /// Where window events and scripted input go (the InputSystem's Input); none: they are dropped.
    void SetInput(Input* input);

    Window& window() { return window_; }
    Renderer& renderer() { return *renderer_; }
    /// The clock the loop's times (script, pictures, the end) are measured on: the world's
    /// unscaled game time, as the headless loop counts it.
    double clock() const;

    /// The input event a scripted one becomes on a screen of `screen` pixels: reference canvas
    /// points are scaled to it and turned to the origin at the lower left.
    static InputEvent ToInputEvent(const ScriptedInput& input, Vec2 screen);

private:
    void PumpEvents();
    void ToggleFullscreen();
    void PlayScript();
    void TakeScreenshots();
    void UpdateSizes(bool announce);

    World& world_;
    Options options_;
    Window window_;
    std::unique_ptr<Renderer> renderer_;
    FrameLimiter limiter_;
    SdlEventTranslator translator_;
    Input* input_ = nullptr;
    std::vector<bool> shotTaken_;
    std::vector<bool> dumpTaken_;
    bool quit_ = false;
    bool shown_ = false;
    int failures_ = 0;
};

}  // namespace engine
