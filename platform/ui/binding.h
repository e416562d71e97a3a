#pragma once
// What a button click or a value-changed notification does: an ordered list of
// actions, as the scene sets them. An action calls an operation of a component
// by name (with its argument where it takes one), or activates or deactivates a
// scene object directly.
#include <string>
#include <vector>

#include "platform/scene/kind_registry.h"

namespace ts {

class Component;
class SceneObject;
class Slider;
struct JsonValue;

struct Binding {
    enum class Action { Call, Activate, Deactivate };
    Action action = Action::Call;
    Component* target = nullptr;  // Call
    const OperationInfo* operation = nullptr;
    OperationArg arg;               // the fixed argument, if the operation takes one
    bool argIsSender = false;       // a slider operation given the notifying slider
    SceneObject* object = nullptr;  // Activate / Deactivate
};

using BindingList = std::vector<Binding>;

// Runs the actions in order. `sender` is the slider that notifies, if any.
void runBindings(const BindingList& bindings, Slider* sender = nullptr);

// Reads a list of actions from content:
//   [{"call": "Menu.Levels", "on": "MenuObject", "arg": 2},
//    {"call": "DemoUI_v3.BrakesSlider", "on": "DemoUI"},   // slider operation: the sender
//    {"activate": "levelpanel"}, {"deactivate": "menupanel"}]
// Returns an error message or "".
std::string readBindings(BindingList& out, const JsonValue& json, ContentResolver& resolver);

// Copies a list, pointing references inside a copied subtree at the copies is
// not needed for the game's content: bindings are copied as they are.
inline void copyBindings(BindingList& to, const BindingList& from) {
    to = from;
}

}  // namespace ts
