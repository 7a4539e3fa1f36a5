#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/log.h"

namespace engine {

Window::~Window() { Close(); }

bool Window::Open(const Settings& s) {
    Close();
    if (s.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("window", s.offscreen ? "no off-screen video (it needs EGL): " : "no video: ", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to drawing off-screen: a window nobody sees, running on.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!s.offscreen && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("window", "no display to open a window on (only SDL's ", driver,
                   " video); set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run");
        Close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, s.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
        Log::Error("window", "cannot open a ", s.width, "x", s.height, " window: ", SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("window", s.openGlEs ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Some displays (Xvfb) have no swap control; then there is no vertical sync to turn off, and
    // nothing a player could do about it: a debug line only.
    if (SDL_GL_SetSwapInterval(0) != 0) Log::Debug("window", "swap interval unchanged: ", SDL_GetError());
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::SetFullscreen(bool fullscreen) {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace engine
