#pragma once
// AssignTriggerIndex: a switch-index volume along the route. When the train
// enters it, it tells the level controller which switch trigger belongs to
// the coming left or right switch, and then stays disarmed.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class AssignTriggerIndex final : public Component {
  public:
    static constexpr const char* kindName = "AssignTriggerIndex";
    static void describe(KindBuilder<AssignTriggerIndex>& k);

    bool left = false;     // announces a left switch (wins when both are set)
    bool right = false;    // announces a right switch
    int triggerIndex = 0;  // index into the controller's left or right switch triggers

    // Reacts to the "Player" body only: disarms the volume, then writes the index.
    void triggerEntry(BoxCollider& other) override;
};

}  // namespace ts
