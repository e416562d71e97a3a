#pragma once
// SwitchLook: gives a driving-panel button the lasting look of a switch. After
// every frame's steps it reads one state of the panel's locomotive (engine,
// lights, cabin lights or bell) and shows it on the Button of its object, so
// the button tells the state whoever set it: the button, a key, keyboard
// driving, a route event or the content.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class DemoUI_v3;
class LocomotiveController;

class SwitchLook : public Component {
  public:
    static constexpr const char* kindName = "SwitchLook";
    static void describe(KindBuilder<SwitchLook>& k);

    // The locomotive states a switch can show; content names them as written.
    enum class State { Engine, Lights, CabinLights, Bell };

    Ref<DemoUI_v3> panel;  // whose locomotive the button switches
    State state = State::Lights;

    // Whether `state` is on for `loco`.
    static bool isOn(const LocomotiveController& loco, State state);

    void wakeUpStep() override;
    // At once when the button comes into view (a folded group opening), so
    // that its first frame already shows the state.
    void enableStep() override { lateStep(); }
    // Late, so that the look follows the presses and steps of the same frame.
    void lateStep() override;
};

}  // namespace ts
