#pragma once
// The game's keyboard and game-controller controls in the window (listed in
// docs/controls.md). With keyboard driving on (the driven train's
// KeyboardInput enabled), the train's own keys go to that component; every
// other key, and every key while it is off, goes to the HUD: the button
// bound to the matching operation is pressed, or the panel's slider moved,
// exactly as a tap would.
#include <functional>
#include <vector>

#include "packages/render/hud/hud_layout.h"
#include "packages/render/input/input_router.h"

namespace ts {

class Engine;

struct ControlHooks {
    std::function<HudLayout()> layout;  // the HUD as drawn this frame
    std::function<void()> toggleFullscreen;
};

// The key map of the window.
std::vector<KeyAction> gameKeyMap(Engine& engine, const ControlHooks& hooks);

// Passes a key event to the driven train's KeyboardInput while keyboard
// driving is on; true when the key is one of the train's own.
bool keyboardDriving(const InputEvent& event);

// The key filter of the window and the browser: a key the settings panel
// waits for goes to it, then keyboard driving as above; true when taken.
bool gameKeyFilter(const InputEvent& event);

// Changes whenever the key map must be built again: another driving panel,
// or new key bindings.
struct KeyMapStamp {
    const void* panel = nullptr;
    int bindings = -1;
    bool operator==(const KeyMapStamp&) const = default;
};
KeyMapStamp keyMapStamp();

// What losing the window's focus does: presses pause (the "pausebtn" object,
// or a button bound to Pause) when it can be pressed.
void pauseOnFocusLoss(Engine& engine, const HudLayout& layout);

}  // namespace ts
