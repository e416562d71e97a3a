#pragma once
// A switch trigger: sits on a trigger volume (an object with a BoxCollider and no RigidBody)
// on the approach to a junction. When a car of a train on its network enters the volume, the
// junction is set to the trigger's branch. Only an active object with the component enabled
// does this: the engine gives inactive objects and disabled components no trigger entries.
#include <string>

#include "packages/rail/track/track_network.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class RailNetwork;

class SwitchTrigger final : public Component {
  public:
    static constexpr const char* kindName = "SwitchTrigger";
    static void describe(KindBuilder<SwitchTrigger>& k);

    std::string junction;                            // the junction's id
    JunctionSetting branch = JunctionSetting::Left;  // content: "left" or "right"
    Ref<RailNetwork> network;

    // Logs content that cannot work: an unknown junction, no volume on the object.
    void wakeUpStep() override;
    // A body entered the volume: sets the junction when the body is a car of a train on the
    // network.
    void triggerEntry(BoxCollider& other) override;
};

}  // namespace ts
