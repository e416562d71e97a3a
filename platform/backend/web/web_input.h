#pragma once
// The page's input as the engine's input events, queued by the browser's
// event handlers until the next frame takes them. Positions are drawing-buffer
// pixels with y up (the HUD's coordinates); the mouse is pointer 0, each
// finger pointer its touch identifier + 1. Touches are not echoed as mouse
// events (their default action is prevented, which also keeps the page from
// scrolling or zooming under a finger). Keys carry the window backend's key
// names ("W", "Space", "Up", "Return", "Escape", "F11"); held keys do not
// repeat. A game controller (the Gamepad API, read every frame, the first
// one with the standard layout) gives the window backend's controller events:
// "Pad:" + button name ("Pad:a", "Pad:start", "Pad:dpleft") and key-down
// events "Pad:lefttrigger" / "Pad:righttrigger" carrying their travel 0..1 in
// x, so the same bindings apply (docs/controls.md). Losing the focus or the page going out of view
// is FocusLost, which pauses a level.
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

namespace ts {

class WebCanvas;

// The key name for a browser key event's `code` ("KeyW" -> "W", "ArrowUp" ->
// "Up", "Enter" -> "Return"); empty for codes the game has no name for.
std::string keyNameForCode(std::string_view code);

class WebInput {
  public:
    // Listens on the canvas (pointers), the window (keys, focus, mouse
    // releases outside the canvas) and the document (visibility). The canvas
    // must outlive this.
    explicit WebInput(const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Moves the events queued since the last call to the end of `out`.
    void take(std::vector<InputEvent>& out);

    // Called by the browser's handlers.
    void pointer(InputEvent::Type type, int id, double clientX, double clientY);
    void key(InputEvent::Type type, std::string name);
    void focusLost();

  private:
    // Queues the controller's changes since the last frame.
    void pollGamepad();

    const WebCanvas& canvas_;
    int padButtons_ = 0;                     // the buttons held at the last poll
    float padTriggers_[2] = {-1.0f, -1.0f};  // the triggers' last travel, -1 before the first
    std::vector<InputEvent> queue_;
    bool mouseDown_ = false;

    friend struct WebInputHandlers;
};

}  // namespace ts
