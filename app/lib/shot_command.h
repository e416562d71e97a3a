#pragma once
// `trackside shot`: plays the game headless at a fixed frame rate (with a
// scenario script, if given) up to a game time, then renders that frame
// offscreen (SDL's offscreen video driver, no window, no X server) and
// writes it as a PNG.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/lib/drawing_start.h"
#include "app/lib/game_session.h"

namespace ts {

struct ShotOptions {
    SessionOptions session;
    double at = 0;
    double fps = 60;
    int width = 1280, height = 720;
    std::filesystem::path outFile;
    std::ostream* log = nullptr;  // engine and renderer log lines
    // When above 0: after the picture, play and draw this many more frames
    // and write their timings to `report` (see docs/performance-window.md).
    int measureFrames = 0;
    // Finish the GL work after the world and after the HUD and time them apart.
    bool measureSplit = false;
    std::ostream* report = nullptr;
    // --stamp-first-frame: where the line saying when the first frame was
    // drawn goes (process_clock.h); null for none.
    std::ostream* stamp = nullptr;
};

// Starts loading the GL driver for a shot of `width` x `height` pixels, with
// the font of `contentDir`, on a thread of its own (drawing_start.h), so that
// a caller can start it before it checks and reads the content.
std::unique_ptr<DrawingStart> startShotDrawing(int width, int height,
                                               const std::filesystem::path& contentDir);

// Returns the exit status (0, 1 for a failure, 2 for a bad script or scene);
// `error` holds the reason when it is not 0. `started`: what
// startShotDrawing returned for these options, or null to start it here.
int takeShot(const ShotOptions& options, std::string& error,
             std::unique_ptr<DrawingStart> started = nullptr);

}  // namespace ts
