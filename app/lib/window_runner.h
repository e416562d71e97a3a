#pragma once
// Playing in a window: the game on the SDL backend in real time, drawn by the
// renderer every frame, with pointer, touch, keyboard and game-controller
// input (window_controls.h) and sound.
#include <optional>
#include <ostream>
#include <string>

#include "app/lib/game_session.h"

namespace ts {

struct WindowRunOptions {
    SessionOptions session;
    std::optional<double> seconds;  // stop after this much game time
    std::ostream* log = nullptr;
};

// Returns the exit status; `error` holds the reason when it is not 0.
int playInWindow(const WindowRunOptions& options, std::string& error);

}  // namespace ts
