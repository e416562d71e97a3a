/*
 * Mirrors one state of a locomotive onto the Button of the same object. While content loads,
 * readState turns a JSON string into the State value; afterwards lateStep follows panel to its
 * locomotive, asks isOn about that state and writes the answer to the button. Data flows one way:
 * nothing here changes the locomotive.
 */
#include "game/level/switch_look.h"

#include <array>
#include <optional>
#include <string>

#include "game/level/demo_ui_v3.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/content/json.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace ts {

namespace {

struct StateName {
    const char* name;
    SwitchLook::State state;
};

// A new state needs an entry here, a case in isOn and its word in the message of readState, which
// spells the list out by hand.
constexpr std::array<StateName, 4> kStates = {{{"engine", SwitchLook::State::Engine},
                                               {"lights", SwitchLook::State::Lights},
                                               {"cabinLights", SwitchLook::State::CabinLights},
                                               {"bell", SwitchLook::State::Bell}}};

std::string readState(SwitchLook& s, const JsonValue& j, ContentResolver&) {
    if (j.isString())
        for (const StateName& n : kStates)
            if (j.asString() == n.name) {
                s.state = n.state;
                return "";
            }
    return std::to_string(j.line) + ":" + std::to_string(j.column) +
           ": expected \"engine\", \"lights\", \"cabinLights\" or \"bell\", found " +
           (j.isString() ? "\"" + j.asString() + "\"" : describe(j));
}

}  // namespace

void SwitchLook::describe(KindBuilder<SwitchLook>& k) {
    k.field("panel", &SwitchLook::panel)
        .required()
        .custom("state", readState,
                [](SwitchLook& to, const SwitchLook& from) { to.state = from.state; })
        .required();
}

bool SwitchLook::isOn(const LocomotiveController& loco, State state) {
    // There is no default case, so a compiler that checks enum switches can point out a state left
    // unhandled; the return below covers values outside the enum.
    switch (state) {
        case State::Engine:
            return loco.engineOn();
        case State::Lights:
            return loco.lightsOn();
        case State::CabinLights:
            return loco.cabinLightsOn();
        case State::Bell:
            return loco.bellOn();
    }
    return false;
}

void SwitchLook::wakeUpStep() {
    // This only reports. lateStep looks for the button again and returns quietly without one.
    if (!object().find<Button>())
        log("SwitchLook \"" + object().name() + "\": no Button on its object; nothing shows it");
}

void SwitchLook::lateStep() {
    Button* button = object().find<Button>();
    if (!button) return;
    // A missing panel and a panel without a locomotive both end in a null loco. The button then
    // gets no value at all, which is different from false, a switch that is off.
    const DemoUI_v3* p = panel.get();
    const LocomotiveController* loco = p ? p->locomotive() : nullptr;
    // Without a locomotive the button switches nothing: a plain button.
    button->switchedOn = loco ? std::optional<bool>(isOn(*loco, state)) : std::nullopt;
}

}  // namespace ts
