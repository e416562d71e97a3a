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
    // --stamp-first-frame: where the line saying when the first frame was
    // drawn and presented goes (process_clock.h); null for none.
    std::ostream* stamp = nullptr;
};

// Returns the exit status; `error` holds the reason when it is not 0.
int playInWindow(const WindowRunOptions& options, std::string& error);

}  // namespace ts
