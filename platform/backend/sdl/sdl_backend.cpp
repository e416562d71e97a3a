/*
 * Joins the window, audio device, input translator and link opener into one backend. The clock
 * measures from one nextFrameTime() call to the next, and the first time from the constructor.
 * pollInput() reads the window's sizes anew, so pointer scaling follows a resize, and also reaps
 * finished link helpers.
 */
#include "platform/backend/sdl/sdl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace ts {

SdlBackend::SdlBackend(GlWindow& window, DrawFrame draw) : window_(window), draw_(std::move(draw)) {
    audio_ = std::make_unique<SdlAudio>([this](std::string_view line) { logLine(line); });
    // Touches arrive as finger events only; SDL's mouse echo of them is dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    lastCounter_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

double SdlBackend::nextFrameTime() {
    unsigned long long now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // After a stall of 2 s the frame counts as 0.1 s; the rest is dropped, since lastCounter_ has
    // already moved on.
    return std::clamp(seconds, 0.0, 0.1);
}

void SdlBackend::pollInput(std::vector<InputEvent>& events) {
    PointerSpace space;
    window_.windowSize(space.windowWidth, space.windowHeight);
    window_.drawableSize(space.drawableWidth, space.drawableHeight);
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.translate(e, space, events);
    links_.reap();
}

void SdlBackend::present(Engine& engine) {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    // A drawable without area skips the drawing, but the swap still happens.
    if (draw_ && w > 0 && h > 0) draw_(engine, w, h);
    window_.swap();
}

bool SdlBackend::openLink(std::string_view url) {
    std::string error;
    if (links_.open(url, error)) return true;
    logLine("openLink: " + error);
    return false;
}

void SdlBackend::setSleepTimeout(int seconds) {
    // Only the sign counts: 30 and 300 both just let the screen saver run again.
    if (seconds < 0)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace ts
