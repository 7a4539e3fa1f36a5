#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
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
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    windowedWidth_ = s.width;
    windowedHeight_ = s.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = s.width, h = s.height;
    if (s.fullscreen) {
        // Made at the display's size from the start: without a window manager (a bare X server)
        // nobody resizes a window that asks for fullscreen, and the picture would be drawn into
        // the small window while the game believes it has the whole display.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        SDL_Rect display{0, 0, s.width, s.height};
        if (SDL_GetDisplayBounds(0, &display) == 0) {
            x = display.x;
            y = display.y;
            w = display.w;
            h = display.h;
        } else {
            Log::Warn("window", "display size unknown: ", SDL_GetError());
        }
    }
    window_ = SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags);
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

void Window::AllowScreenSleep(bool allow) {
    // The hint covers a video system started later; the calls, one running now.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allow ? "1" : "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (allow) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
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
    if (!window_) return;
    const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (now == fullscreen) return;
    SDL_Rect display{0, 0, 0, 0};
    if (fullscreen) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
        // As at opening: take the display's size ourselves, for servers without a window manager.
        if (SDL_GetDisplayBounds(index, &display) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

bool Window::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace engine
