/*
 * Opens an SDL window with an OpenGL context and moves that context between threads. open() tries
 * one kind of context, then the other, and returns a window only when it also has a context, which
 * is then current on the calling thread. A handover needs release() there before makeCurrent() on
 * the thread that takes over. GlThread runs work on a thread of SDL's and waits for it at the
 * latest in its destructor.
 */
#include "platform/backend/sdl/gl_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace ts {

namespace {

bool wantEs() {
    const char* gl = std::getenv("TRACKSIDE_GL");
    return gl && std::strcmp(gl, "es") == 0;
}

}  // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset; with neither display named, the answer is false before
    // SDL is started.
    if ((!x || !*x) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool real = driver != "offscreen" && driver != "dummy" && !driver.empty();
    // On a real display the video subsystem stays up for the window that opens
    // next (SDL counts the starts): starting it again costs as much as the
    // first time, 50 to 70 ms under X.
    if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, std::string& error) {
    // SDL picks its driver when video starts, so the hint has to come first.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->offscreen_ = options.offscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // SDL reads these attributes while creating the window and context, so they are set before
    // either exists.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Desktop core 3.3 first, then ES 3.0; the same shaders build for both.
    for (bool es : {wantEs(), !wantEs()}) {
        // By default the passes are core 3.3, then ES 3.0; TRACKSIDE_GL=es swaps them. Each pass
        // makes its own window, because the window's pixel format is chosen from the attributes at
        // creation.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!w->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->es_ = es;
            break;
        }
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // The null pointer keeps the destructor from destroying this window again if the next pass
        // opens none.
        w->window_ = nullptr;
    }
    if (!w->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
    if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // A failed first pass leaves its message in `error`; success on the second must not return it.
    error.clear();
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::release() {
    SDL_GL_MakeCurrent(window_, nullptr);
    // EGL keeps a state for each thread that used it until the thread says
    // it is done; GLX has no such call.
    using ReleaseThread = unsigned (*)();
    // The EGL call comes only once the context is detached, and is skipped where the lookup finds
    // no such function.
    if (SDL_GL_GetCurrentContext() == nullptr && driver() == "offscreen")
        if (auto done = reinterpret_cast<ReleaseThread>(SDL_GL_GetProcAddress("eglReleaseThread")))
            done();
}

GlThread::GlThread(std::function<void()> work) : work_(std::move(work)) {
    // The thread holds a bare pointer to this object, which must therefore stay alive until the
    // work ends; the joining destructor sees to that.
    thread_ = SDL_CreateThread(
        [](void* self) {
            static_cast<GlThread*>(self)->work_();
            return 0;
        },
        "trackside-gl", this);
    if (!thread_) work_();
}

GlThread::~GlThread() {
    join();
}

void GlThread::join() {
    if (thread_) SDL_WaitThread(thread_, nullptr);
    // SDL_WaitThread frees the thread, so the handle is cleared and a second join, such as the
    // destructor's, does nothing.
    thread_ = nullptr;
}

bool GlWindow::makeCurrent(std::string& error) {
    if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
    error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
    return false;
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void GlWindow::toggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this is true for
    // either kind of fullscreen.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::string GlWindow::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void* GlWindow::lookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace ts
