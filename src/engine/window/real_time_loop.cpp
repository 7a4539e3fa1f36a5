#include "engine/window/real_time_loop.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kCanvasWidth = 480.0f;
constexpr float kCanvasHeight = 800.0f;
}  // namespace

RealTimeLoop::RealTimeLoop(World& world, Options options)
    : world_(world), options_(std::move(options)), limiter_(options_.frameCap),
      shotTaken_(options_.screenshots.size(), false) {}

RealTimeLoop::~RealTimeLoop() {
    renderer_.reset();  // GL objects go while the context still exists
    window_.Close();
}

double RealTimeLoop::clock() const { return world_.time().time; }

bool RealTimeLoop::Open() {
    if (!window_.Open(options_.window)) return false;
    renderer_ = std::make_unique<Renderer>(world_);
    if (!renderer_->Initialize(&Window::GetProcAddress)) {
        Log::Error("window", "the renderer cannot start on this OpenGL");
        renderer_.reset();
        window_.Close();
        return false;
    }
    renderer_->SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
    return true;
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
        float dt = first ? 0.0f : std::chrono::duration<float>(now - last).count();
        if (options_.fixedFrameTime > 0.0f) dt = options_.fixedFrameTime;
        first = false;
        last = now;
        world_.Frame(dt);
        TakeScreenshots();
        window_.SwapBuffers();
        if (options_.quitAfterSeconds > 0.0 && clock() >= options_.quitAfterSeconds) quit_ = true;
        if (!quit_ && options_.fixedFrameTime <= 0.0f) limiter_.Wait();
    }
    for (std::size_t i = 0; i < shotTaken_.size(); ++i) {
        if (!shotTaken_[i]) {
            Log::Error("window", "screenshot ", options_.screenshots[i].path, " at ", options_.screenshots[i].seconds,
                       " s was not taken: the game ended at ", clock(), " s");
            ++failures_;
        }
    }
    return failures_ == 0 ? 0 : 1;
}

void RealTimeLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (onEvent) onEvent(event);
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            renderer_->SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
        }
    }
}

void RealTimeLoop::PlayScript() {
    if (!options_.inputScript) return;
    const float sx = static_cast<float>(window_.width()) / kCanvasWidth;
    const float sy = static_cast<float>(window_.height()) / kCanvasHeight;
    for (const ScriptedInput& input : options_.inputScript->Advance(clock())) {
        if (onScriptedInput) onScriptedInput(input, Vec2(input.position.x * sx, input.position.y * sy));
    }
}

void RealTimeLoop::TakeScreenshots() {
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (shotTaken_[i] || clock() + 1e-9 < options_.screenshots[i].seconds) continue;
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
