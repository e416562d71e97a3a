#pragma once
// Player input to the game: pointers (mouse and every finger on its own) hit
// the HUD as laid out this frame, keys and game-controller buttons go through
// a key map. Only controls that are visible and usable respond (Button::press,
// Slider::drag and Toggle::press refuse the others).
//
// Pointers: a press on a slider drags it at once and follows the pointer
// until it is lifted; a button or toggle acts when the pointer is lifted
// inside its box (sliding off cancels). Several pointers act independently:
// one finger can hold the brake while another taps the horn. While an
// interstitial placeholder shows, it takes every pointer and only its close
// control (after the countdown) reacts.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "packages/render/hud/hud_layout.h"
#include "packages/render/hud/hud_renderer.h"
#include "platform/backend/backend.h"

namespace ts {

class Engine;

// One entry of a key map: what a key (name compared without case) does on
// its press and on its release. `value` is a trigger's travel (0..1).
struct KeyAction {
    std::string key;
    std::string what;  // for the controls list
    std::function<void(bool down, float value)> act;
};

class InputRouter {
  public:
    explicit InputRouter(Engine& engine) : engine_(engine) {}

    void setKeyMap(std::vector<KeyAction> map) { keys_ = std::move(map); }
    const std::vector<KeyAction>& keyMap() const { return keys_; }
    // Keys offered to this first; a true return means it took the key.
    void setKeyFilter(std::function<bool(const InputEvent&)> filter) {
        filter_ = std::move(filter);
    }

    // Handles one event against the HUD as `layout` shows it.
    void handle(const InputEvent& event, const HudLayout& layout);
    // The controls held down now, for drawing them pressed.
    HudState hudState() const;

  private:
    struct Capture {
        Button* button = nullptr;
        Slider* slider = nullptr;
        Toggle* toggle = nullptr;
        const SceneObject* object = nullptr;
        ScreenBox box;
    };
    void pointerDown(const InputEvent& e, const HudLayout& layout);
    void pointerMove(const InputEvent& e);
    void pointerUp(const InputEvent& e);
    void key(const InputEvent& e, bool down);

    Engine& engine_;
    std::vector<KeyAction> keys_;
    std::function<bool(const InputEvent&)> filter_;
    std::map<int, Capture> pointers_;
};

// The normalised slider position (0..1) of a pointer at (x, y) in its box.
float sliderPosition(const ScreenBox& box, bool vertical, float x, float y);

// Presses the front-most usable button whose click actions call `operation`;
// false when none is visible and usable.
bool pressButtonCalling(const HudLayout& layout, std::string_view operation);
// Presses the named object's button if it can be pressed now.
bool pressButtonNamed(const Engine& engine, std::string_view objectName);

}  // namespace ts
