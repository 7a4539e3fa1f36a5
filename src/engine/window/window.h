#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, or OpenGL ES 3.0 on request
// (vertical sync off; the real-time loop holds the frame rate itself).
#include <string>

struct SDL_Window;

namespace engine {

class Window {
public:
    struct Settings {
        std::string title = "Zelvaro";
        int width = 540;   ///< portrait, like a phone
        int height = 900;
        bool fullscreen = false;
        bool resizable = true;
        bool hidden = false;  ///< benchmarks and tests that only read pixels back
        /// No display at all: SDL's off-screen video driver (EGL), for pictures of a headless run.
        bool offscreen = false;
        /// An OpenGL ES 3.0 context instead of desktop 3.3 core (what phones have).
        bool openGlEs = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its GL context current; false with a log line when no display
    /// or no such context can be had.
    bool Open(const Settings& settings);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void SwapBuffers();
    /// Window size in screen coordinates (what mouse and touch positions are measured in).
    int width() const;
    int height() const;
    /// Size of the GL drawable in pixels (differs from width/height on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Desktop fullscreen: the window takes the display's size (the renderer follows through the
    /// resize event); leaving it restores the windowed size.
    void SetFullscreen(bool fullscreen);
    bool isFullscreen() const;
    SDL_Window* sdl() const { return window_; }
    /// Lets the display sleep after the system's own idle time (true) or keeps it awake while
    /// the game runs (false, SDL's default). Holds for windows opened later too.
    static void AllowScreenSleep(bool allow);
    /// The context's function loader, for Renderer::Initialize.
    static void* GetProcAddress(const char* name);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    int windowedWidth_ = 540, windowedHeight_ = 900;
};

}  // namespace engine
