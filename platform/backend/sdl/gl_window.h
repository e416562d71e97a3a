#pragma once
// An SDL window with an OpenGL context: desktop OpenGL 3.3 core first, OpenGL
// ES 3.0 when that fails (or when TRACKSIDE_GL=es asks for it). Offscreen
// windows use SDL's offscreen video driver (EGL, no X server) and stay hidden.
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Thread;

namespace ts {

struct WindowOptions {
    std::string title = "Trackside";
    int width = 1280, height = 720;
    bool offscreen = false;   // no display: SDL's offscreen driver
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
};

class GlWindow {
  public:
    // Null with `error` set when no window or context can be made.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // True for an OpenGL ES context (GLSL ES shaders), false for desktop core.
    bool es() const { return es_; }
    // Size of the drawable in pixels (larger than the window on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    // Size of the window in screen coordinates (mouse positions).
    void windowSize(int& width, int& height) const;
    void swap();
    void toggleFullscreen();
    bool offscreen() const { return offscreen_; }
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string driver() const;

    // Hands the context over to another thread: release() on the thread
    // that has it current (it also frees what EGL keeps for that thread),
    // then makeCurrent() on the one taking it (false with `error` set when
    // the context cannot be made current there).
    void release();
    bool makeCurrent(std::string& error);

    // Looks up a GL entry point of the current context.
    static void* lookup(const char* name);

  private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool offscreen_ = false;
};

// A thread of SDL's own, for opening a window or a context away from the
// main thread: SDL frees what it keeps for the thread when it ends, which it
// does not for threads it did not make. When no thread can be had, `work`
// runs in the constructor instead.
class GlThread {
  public:
    explicit GlThread(std::function<void()> work);
    ~GlThread();  // joins
    GlThread(const GlThread&) = delete;
    GlThread& operator=(const GlThread&) = delete;
    void join();

  private:
    std::function<void()> work_;
    SDL_Thread* thread_ = nullptr;
};

// True when SDL can open a window on a real display here (not only the
// offscreen or dummy drivers); SDL's video is then left started, so that the
// window opened next does not start it again.
bool displayAvailable();

}  // namespace ts
