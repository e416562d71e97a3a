/*
 * Flips or sets an on/off state; a player's press goes through setIsOn, so both routes trace and
 * notify alike.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/scene.h"

namespace ts {

void Toggle::describe(KindBuilder<Toggle>& k) {
    k.field("isOn", &Toggle::on_)
        .field("label", &Toggle::label)
        .custom(
            "onValueChanged",
            [](Toggle& t, const JsonValue& j, ContentResolver& r) {
                return readBindings(t.onValueChanged, j, r);
            },
            [](Toggle& to, const Toggle& from) {
                copyBindings(to.onValueChanged, from.onValueChanged);
            });
}

void Toggle::setIsOn(bool on) {
    scene().record(TraceKind::Toggle, object().name(), on);
    // A write of the same state is still traced, but runs no actions.
    if (on == on_) return;
    // Stored before the actions run, so they read the new state, and one that sets it again does
    // not loop.
    on_ = on;
    runBindings(onValueChanged);
}

bool Toggle::press() {
    if (!enabledInHierarchy()) return false;
    scene().record(TraceKind::ButtonPress, object().name());
    setIsOn(!on_);
    return true;
}

}  // namespace ts
