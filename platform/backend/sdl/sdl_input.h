#pragma once
// SDL events as the engine's input events. Pointer positions are turned into
// drawable pixels with y up (the HUD's coordinates); the mouse is pointer 0,
// each finger pointer its id + 1, and SDL's mouse events that merely echo a
// touch are dropped, so each touch is handled once. Keys carry SDL's key
// names ("W", "Space", "Up", "Escape", "F11"); held keys do not repeat.
// Game controllers give key events named "Pad:" + SDL's button name
// ("Pad:a", "Pad:start", "Pad:dpleft"), and the triggers key-down events
// "Pad:lefttrigger" / "Pad:righttrigger" carrying their travel 0..1 in x.
#include <map>
#include <vector>

#include <SDL2/SDL_events.h>

#include "platform/backend/backend.h"

namespace ts {

struct PointerSpace {
    int windowWidth = 1, windowHeight = 1;      // screen coordinates
    int drawableWidth = 1, drawableHeight = 1;  // pixels
};

class InputTranslator {
  public:
    // Appends the events that `e` stands for to `out`.
    void translate(const SDL_Event& e, const PointerSpace& space, std::vector<InputEvent>& out);

  private:
    std::map<int, float> triggers_;  // last reported travel per trigger axis
};

}  // namespace ts
