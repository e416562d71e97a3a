// SDL is loaded when it is first called, not at process start: a headless run
// never needs SDL's fifty libraries, and a shot, which does (its offscreen
// window), loads them on the GL driver's thread, privately, so that they do
// not lengthen the symbol lookups of the GL driver loaded after them. The
// backend calls SDL's functions as usual; this file defines each of them to
// call the library's own. While the library cannot be loaded, every one fails
// as SDL's would (SDL_InitSubSystem returns -1, windows are null) and
// SDL_GetError says why, in one line.
#include <dlfcn.h>

#include <string>

#include <SDL2/SDL.h>

namespace ts {

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// Every SDL function the backend calls.
#define TS_SDL_FUNCTIONS(X)                 \
    X(SDL_CloseAudioDevice)                 \
    X(SDL_CreateThread)                     \
    X(SDL_CreateWindow)                     \
    X(SDL_DestroyWindow)                    \
    X(SDL_DisableScreenSaver)               \
    X(SDL_EnableScreenSaver)                \
    X(SDL_GL_CreateContext)                 \
    X(SDL_GL_DeleteContext)                 \
    X(SDL_GL_GetCurrentContext)             \
    X(SDL_GL_GetDrawableSize)               \
    X(SDL_GL_GetProcAddress)                \
    X(SDL_GL_MakeCurrent)                   \
    X(SDL_GL_SetAttribute)                  \
    X(SDL_GL_SetSwapInterval)               \
    X(SDL_GL_SwapWindow)                    \
    X(SDL_GameControllerGetStringForButton) \
    X(SDL_GameControllerOpen)               \
    X(SDL_GetCurrentVideoDriver)            \
    X(SDL_GetError)                         \
    X(SDL_GetKeyName)                       \
    X(SDL_GetPerformanceCounter)            \
    X(SDL_GetPerformanceFrequency)          \
    X(SDL_GetWindowFlags)                   \
    X(SDL_GetWindowSize)                    \
    X(SDL_InitSubSystem)                    \
    X(SDL_IsGameController)                 \
    X(SDL_NumJoysticks)                     \
    X(SDL_OpenAudioDevice)                  \
    X(SDL_PauseAudioDevice)                 \
    X(SDL_PollEvent)                        \
    X(SDL_QuitSubSystem)                    \
    X(SDL_SetHint)                          \
    X(SDL_SetWindowFullscreen)              \
    X(SDL_WaitThread)

struct Sdl {
// The argument is a name, which parentheses would not leave one.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define TS_SDL_POINTER(name) decltype(&::name) name = nullptr;
    TS_SDL_FUNCTIONS(TS_SDL_POINTER)
#undef TS_SDL_POINTER
    std::string error;  // why SDL is not loaded; empty when it is
};

// Loaded once, on the first call from any thread. RTLD_LOCAL keeps SDL's
// libraries out of the global scope that every later library's symbols are
// looked up in.
const Sdl& sdl() {
    static const Sdl loaded = [] {
        Sdl s;
        void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            s.error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error");
            return s;
        }
#define TS_SDL_LOOKUP(name)                                               \
    s.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    if (!s.name && s.error.empty()) s.error = std::string(kLibrary) + " has no " #name;
        TS_SDL_FUNCTIONS(TS_SDL_LOOKUP)
#undef TS_SDL_LOOKUP
        if (!s.error.empty()) ::dlclose(handle);
        return s;
    }();
    return loaded;
}

// The loaded functions, or null when SDL cannot be had.
const Sdl* usable() {
    const Sdl& s = sdl();
    return s.error.empty() ? &s : nullptr;
}

}  // namespace

}  // namespace ts

// SDL's functions, each calling the loaded library's; without it, each fails
// as SDL's own would.
using ts::usable;

extern "C" {

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    if (auto* s = usable()) s->SDL_CloseAudioDevice(dev);
}
SDL_Thread* SDL_CreateThread(SDL_ThreadFunction fn, const char* name, void* data) {
    auto* s = usable();
    return s ? s->SDL_CreateThread(fn, name, data) : nullptr;
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    auto* s = usable();
    return s ? s->SDL_CreateWindow(title, x, y, w, h, flags) : nullptr;
}
void SDL_DestroyWindow(SDL_Window* window) {
    if (auto* s = usable()) s->SDL_DestroyWindow(window);
}
void SDL_DisableScreenSaver(void) {
    if (auto* s = usable()) s->SDL_DisableScreenSaver();
}
void SDL_EnableScreenSaver(void) {
    if (auto* s = usable()) s->SDL_EnableScreenSaver();
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    auto* s = usable();
    return s ? s->SDL_GL_CreateContext(window) : nullptr;
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
    if (auto* s = usable()) s->SDL_GL_DeleteContext(context);
}
SDL_GLContext SDL_GL_GetCurrentContext(void) {
    auto* s = usable();
    return s ? s->SDL_GL_GetCurrentContext() : nullptr;
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    if (auto* s = usable()) return s->SDL_GL_GetDrawableSize(window, w, h);
    if (w) *w = 0;
    if (h) *h = 0;
}
void* SDL_GL_GetProcAddress(const char* proc) {
    auto* s = usable();
    return s ? s->SDL_GL_GetProcAddress(proc) : nullptr;
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    auto* s = usable();
    return s ? s->SDL_GL_MakeCurrent(window, context) : -1;
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    auto* s = usable();
    return s ? s->SDL_GL_SetAttribute(attr, value) : -1;
}
int SDL_GL_SetSwapInterval(int interval) {
    auto* s = usable();
    return s ? s->SDL_GL_SetSwapInterval(interval) : -1;
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    if (auto* s = usable()) s->SDL_GL_SwapWindow(window);
}
const char* SDL_GameControllerGetStringForButton(SDL_GameControllerButton button) {
    auto* s = usable();
    return s ? s->SDL_GameControllerGetStringForButton(button) : nullptr;
}
SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    auto* s = usable();
    return s ? s->SDL_GameControllerOpen(joystick_index) : nullptr;
}
const char* SDL_GetCurrentVideoDriver(void) {
    auto* s = usable();
    return s ? s->SDL_GetCurrentVideoDriver() : nullptr;
}
const char* SDL_GetError(void) {
    const ts::Sdl& s = ts::sdl();
    return s.error.empty() ? s.SDL_GetError() : s.error.c_str();
}
const char* SDL_GetKeyName(SDL_Keycode key) {
    auto* s = usable();
    return s ? s->SDL_GetKeyName(key) : "";
}
Uint64 SDL_GetPerformanceCounter(void) {
    auto* s = usable();
    return s ? s->SDL_GetPerformanceCounter() : 0;
}
Uint64 SDL_GetPerformanceFrequency(void) {
    auto* s = usable();
    return s ? s->SDL_GetPerformanceFrequency() : 1;
}
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    auto* s = usable();
    return s ? s->SDL_GetWindowFlags(window) : 0;
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    if (auto* s = usable()) return s->SDL_GetWindowSize(window, w, h);
    if (w) *w = 0;
    if (h) *h = 0;
}
int SDL_InitSubSystem(Uint32 flags) {
    auto* s = usable();
    return s ? s->SDL_InitSubSystem(flags) : -1;
}
SDL_bool SDL_IsGameController(int joystick_index) {
    auto* s = usable();
    return s ? s->SDL_IsGameController(joystick_index) : SDL_FALSE;
}
int SDL_NumJoysticks(void) {
    auto* s = usable();
    return s ? s->SDL_NumJoysticks() : -1;
}
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    auto* s = usable();
    return s ? s->SDL_OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes) : 0;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    if (auto* s = usable()) s->SDL_PauseAudioDevice(dev, pause_on);
}
int SDL_PollEvent(SDL_Event* event) {
    auto* s = usable();
    return s ? s->SDL_PollEvent(event) : 0;
}
void SDL_QuitSubSystem(Uint32 flags) {
    if (auto* s = usable()) s->SDL_QuitSubSystem(flags);
}
SDL_bool SDL_SetHint(const char* name, const char* value) {
    auto* s = usable();
    return s ? s->SDL_SetHint(name, value) : SDL_FALSE;
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    auto* s = usable();
    return s ? s->SDL_SetWindowFullscreen(window, flags) : -1;
}
void SDL_WaitThread(SDL_Thread* thread, int* status) {
    if (auto* s = usable()) s->SDL_WaitThread(thread, status);
}

}  // extern "C"
