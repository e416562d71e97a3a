#pragma once
// An on/off toggle control; a change of state runs its value-changed actions.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/ui/binding.h"

namespace ts {

class Toggle final : public Component {
  public:
    static constexpr const char* kindName = "Toggle";
    static void describe(KindBuilder<Toggle>& k);

    bool isOn() const { return on_; }
    void setIsOn(bool on);
    // A tap by the player flips the state (ignored when not usable).
    bool press();

    BindingList onValueChanged;
    std::string label;

  private:
    bool on_ = false;
};

}  // namespace ts
