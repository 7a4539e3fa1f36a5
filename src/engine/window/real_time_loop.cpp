/*
 * Feeds SDL events and scripted input to the world, paces its frames by a steady clock and writes
 * the pictures and dumps a run was asked for. Input is pushed before World::Frame so that the same
 * frame can act on it. Scripts, pictures and the end time follow the world's unscaled clock, while
 * the steady clock only measures how far each real-time frame advances it. Outputs that were
 * missed or could not be written add to failures_, which decides the exit code.
 */
#include "engine/window/real_time_loop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <fstream>

#include "engine/image_codec.h"
#include "engine/input/input.h"
#include "engine/window/key_names.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

// The limiter and both flag lists read options_, not the moved-from parameter; this relies on
// options_ being declared before them.
RealTimeLoop::RealTimeLoop(World& world, Options options)
    : world_(world), options_(std::move(options)), limiter_(options_.frameCap),
      shotTaken_(options_.screenshots.size(), false), dumpTaken_(options_.uiDumps.size(), false) {}

RealTimeLoop::~RealTimeLoop() {
    renderer_.reset();  // GL objects go while the context still exists
    window_.Close();
}

// Unscaled, so that a paused game (time scale 0) still takes its scripted input, pictures and end.
double RealTimeLoop::clock() const { return world_.time().unscaledTime; }

bool RealTimeLoop::Open() {
    if (!window_.Open(options_.window)) return false;
    renderer_ = std::make_unique<Renderer>(world_);
    if (!renderer_->Initialize(&Window::GetProcAddress)) {
        Log::Error("window", "the renderer cannot start on this OpenGL");
        // Run takes a non-null renderer_ to mean that Open succeeded, so a failed start must leave
        // it null.
        renderer_.reset();
        window_.Close();
        return false;
    }
    renderer_->SetAntiAliasing(options_.antiAliasing);
    UpdateSizes(false);
    return true;
}

// May come before or after Open: whichever is second hands the sizes to the input. The check
// matters because UpdateSizes dereferences renderer_.
void RealTimeLoop::SetInput(Input* input) {
    input_ = input;
    if (window_.isOpen()) UpdateSizes(false);
}

void RealTimeLoop::UpdateSizes(bool announce) {
    const Vec2 screen(static_cast<float>(window_.drawableWidth()), static_cast<float>(window_.drawableHeight()));
    const Vec2 windowSize(static_cast<float>(window_.width()), static_cast<float>(window_.height()));
    renderer_->SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
    translator_.SetSizes(windowSize, screen);
    if (!input_) return;
    if (announce) {
        input_->Push(InputEvent::Resize(screen, windowSize));
    } else {
        input_->SetScreenSize(screen, windowSize);
    }
}

InputEvent RealTimeLoop::ToInputEvent(const ScriptedInput& in, Vec2 screen) {
    // On a 960 x 1600 screen the reference point (240, 200) becomes (480, 1200): x doubles, and y
    // is 1 - 200/800 = 0.75 of the height, counted from the bottom.
    const Vec2 p(in.position.x / ui::kReferenceWidth * screen.x, (1.0f - in.position.y / ui::kReferenceHeight) * screen.y);
    switch (in.kind) {
        case ScriptedInput::Kind::pointerDown: return InputEvent::PointerDown(p);
        case ScriptedInput::Kind::pointerMove: return InputEvent::PointerMove(p);
        case ScriptedInput::Kind::pointerUp: return InputEvent::PointerUp(p);
        case ScriptedInput::Kind::keyDown: return InputEvent::KeyDown(KeyNames::FromName(in.key));
        case ScriptedInput::Kind::keyUp: return InputEvent::KeyUp(KeyNames::FromName(in.key));
    }
    return InputEvent{};
}

int RealTimeLoop::Run() {
    if (!renderer_ && !Open()) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool first = true;
    while (!quit_) {
        PumpEvents();
        if (quit_) break;
        PlayScript();
        const auto now = Clock::now();
        // The first real-time frame advances by 0; a fixed step applies from the first frame on,
        // so three frames of 0.02 add 0.06 s.
        float dt = first ? 0.0f : std::chrono::duration<float>(now - last).count();
        if (options_.fixedFrameTime > 0.0f) dt = options_.fixedFrameTime;
        first = false;
        last = now;
        world_.Frame(dt);
        renderer_->Render();
        // Comes before the swap, because OpenGL leaves the back buffer's content undefined after
        // it.
        TakeScreenshots();
        window_.SwapBuffers();
        if (!shown_) {
            shown_ = true;
            Log::Info("window", "first frame shown");  // the start-up benchmark waits for it
        }
        // Tested after the pictures, so one due exactly at the end time is still taken.
        if (options_.quitAfterSeconds && clock() >= *options_.quitAfterSeconds) quit_ = true;
        if (!quit_ && options_.fixedFrameTime <= 0.0f) limiter_.Wait();
    }
    // A request the run never reached is a failure too: a picture at 10 s in a run that ends at 5
    // s makes Run return 1.
    for (std::size_t i = 0; i < shotTaken_.size(); ++i) {
        if (!shotTaken_[i]) {
            Log::Error("window", "screenshot ", options_.screenshots[i].path, " at ", options_.screenshots[i].seconds,
                       " s was not taken: the game ended at ", clock(), " s");
            ++failures_;
        }
    }
    for (std::size_t i = 0; i < dumpTaken_.size(); ++i) {
        if (!dumpTaken_[i]) {
            Log::Error("window", "UI dump ", options_.uiDumps[i].path, " was not written: the game ended at ", clock(), " s");
            ++failures_;
        }
    }
    return failures_ == 0 ? 0 : 1;
}

void RealTimeLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes(true);
        // Key repeats are skipped, or holding F11 would flip the window back and forth.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) ToggleFullscreen();
        // Without an Input, quitting, resizing and F11 still work; only the translation is
        // skipped.
        if (!input_) continue;
        for (InputEvent& e : translator_.Translate(event)) input_->Push(std::move(e));
    }
}

void RealTimeLoop::ToggleFullscreen() {
    window_.SetFullscreen(!window_.isFullscreen());
    // The resize event follows; the sizes are taken now as well, for servers that send none.
    UpdateSizes(true);
}

void RealTimeLoop::PlayScript() {
    if (!options_.inputScript) return;
    const Vec2 screen(static_cast<float>(window_.drawableWidth()), static_cast<float>(window_.drawableHeight()));
    // The clock still shows the end of the previous frame here: with steps of 0.2 s, an event at
    // 0.50 plays at the start of the fourth frame, when the clock reads 0.6.
    for (const ScriptedInput& in : options_.inputScript->Advance(clock())) {
        // Scripted keys never pass through SDL's queue, so F11 needs its own check here.
        if (in.kind == ScriptedInput::Kind::keyDown && KeyNames::FromName(in.key) == Key::f11) ToggleFullscreen();
        if (input_) input_->Push(ToInputEvent(in, screen));
    }
}

void RealTimeLoop::TakeScreenshots() {
    for (std::size_t i = 0; i < options_.uiDumps.size(); ++i) {
        // The small tolerance absorbs rounding in the summed clock, which could otherwise delay a
        // dump by a frame.
        if (dumpTaken_[i] || clock() + 1e-9 < options_.uiDumps[i].seconds) continue;
        dumpTaken_[i] = true;
        const ui::UISystem* ui = world_.FindSystem<ui::UISystem>();
        std::ofstream out(options_.uiDumps[i].path, std::ios::binary | std::ios::trunc);
        out << (ui ? ui->DescribeDrawList() : std::string());
        // Flushing first brings out write errors still hidden in the buffer; a path that could not
        // be opened fails here as well. Without a UI system the file is left empty and counts as a
        // failure.
        if (!ui || !out.flush()) {
            Log::Error("window", "UI dump ", options_.uiDumps[i].path, ui ? " could not be written" : ": no UI");
            ++failures_;
        }
    }
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (shotTaken_[i] || clock() + 1e-9 < options_.screenshots[i].seconds) continue;
        // Set before the attempt, so a failed write is neither retried each frame nor counted
        // again when Run ends.
        shotTaken_[i] = true;
        const Texture shot = renderer_->CaptureScreen();
        if (ImageCodec::WritePng(shot, options_.screenshots[i].path)) {
            Log::Info("window", "screenshot ", options_.screenshots[i].path, " at ", clock(), " s");
        } else {
            Log::Error("window", "screenshot ", options_.screenshots[i].path, " could not be written");
            ++failures_;
        }
    }
}

}  // namespace engine
