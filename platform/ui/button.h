#pragma once
// A button: while interactable and visible (its object active in the
// hierarchy, the component enabled), a press runs its click actions in order.
#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/ui/binding.h"

namespace ts {

class Button final : public Component {
  public:
    static constexpr const char* kindName = "Button";
    static void describe(KindBuilder<Button>& k);

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // A press by the player; returns false (and does nothing) when the button
    // cannot be pressed now.
    bool press();
    bool canPress() const { return interactable_ && enabledInHierarchy(); }

    BindingList onClick;
    std::string label;  // shown on the button
    std::string icon;   // sprite name of its icon

    // A switch's look: whether what the button switches is on now; unset for
    // a plain button. The component that mirrors the state sets it every
    // frame. It is drawing only, so it is neither traced nor content.
    std::optional<bool> switchedOn;

  private:
    bool interactable_ = true;
};

}  // namespace ts
