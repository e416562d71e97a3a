/*
 * Carries a press through to the click actions in onClick, which content fills through the custom
 * field in describe.
 */
#include "platform/ui/button.h"

#include "platform/scene/scene.h"

namespace ts {

void Button::describe(KindBuilder<Button>& k) {
    k.field("interactable", &Button::interactable_)
        .field("label", &Button::label)
        .field("icon", &Button::icon)
        .custom(
            "onClick",
            [](Button& b, const JsonValue& j, ContentResolver& r) {
                return readBindings(b.onClick, j, r);
            },
            [](Button& to, const Button& from) { copyBindings(to.onClick, from.onClick); });
}

void Button::setInteractable(bool on) {
    scene().record(TraceKind::Interactable, object().name(), on);
    interactable_ = on;
}

bool Button::press() {
    if (!canPress()) return false;
    // Recorded before the actions run, so that the trace shows the press ahead of its effects.
    scene().record(TraceKind::ButtonPress, object().name());
    runBindings(onClick);
    // Destroyed objects are flushed only once the whole click list has run.
    scene().flushDestroyed();
    return true;
}

}  // namespace ts
