#pragma once
// Playing in the browser: the game on the web backend, one game frame (or,
// fast-forwarded, several) per animation frame of the page, drawn by the
// renderer, with pointer, touch and keyboard input through the same controls
// as the window (app/lib/window_controls.h), sound, the store in the page's
// save folder, and the autopilot when the address asks for it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/autopilot.h"
#include "app/lib/frame_timings.h"
#include "app/lib/game_session.h"
#include "app/lib/window_controls.h"
#include "packages/render/input/input_router.h"
#include "packages/render/renderer.h"
#include "platform/backend/web/web_backend.h"
#include "platform/backend/web/web_canvas.h"

namespace ts {

class DemoUI_v3;

struct WebRunOptions {
    SessionOptions session;
    std::optional<AutopilotOptions> autopilot;
    int speed = 1;  // game frames per shown frame; above 1 each covers 1/60 s
    // Played at once, in game frames of 1/60 s, before the first shown frame:
    // the run time the game starts to be shown at (as `trackside shot --at`).
    double at = 0;
    // Above 0: the first this many shown frames are timed as `trackside shot
    // --measure` times them, and the figures go to the page
    // (Module.tsShell.measured) as JSON.
    int measureFrames = 0;
};

class WebGame {
  public:
    // Opens the canvas, the renderer and the session; null with `error` set.
    static std::unique_ptr<WebGame> start(const WebRunOptions& options, std::string& error);
    ~WebGame();

    // One animation frame: input, the game frame(s), sound, drawing. False
    // once the game has asked to quit.
    bool frame();

    // What the page shows now, as JSON: scenes, times, the driven train's
    // speed, the autopilot's report and the store's entries (for the page's
    // tests).
    std::string stateJson() const;
    // Sets a key of the store as the game's own saves do (for the page's
    // tests of the save); false when the store refuses it.
    bool setStoreInt(const std::string& key, int value);
    // The HUD's controls as drawn now, as JSON: object name, kind, box in CSS
    // pixels from the canvas's top-left, and whether a tap at its centre
    // reaches it.
    std::string controlsJson() const;

  private:
    WebGame() = default;
    void refreshKeyMap();
    void fastForward();
    void playFrame();
    void measureFrame();
    void tellDrawnScene();
    void logStart() const;

    WebRunOptions options_;
    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WebBackend> backend_;
    std::unique_ptr<GameSession> game_;
    std::unique_ptr<InputRouter> router_;
    std::optional<Autopilot> autopilot_;
    std::vector<InputEvent> events_;
    KeyMapStamp keysFor_;
    bool firstKeyMap_ = true;
    bool shown_ = false;
    FrameTimings timings_;
    // Page clock (ms since navigation) at the start, after the canvas, the
    // renderer and the session.
    double startMs_[4] = {};
    int fastFrames_ = 0;  // game frames played before the first shown frame
    double fastMs_ = 0;
    std::string drawnScene_;
};

}  // namespace ts
