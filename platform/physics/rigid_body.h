#pragma once
// A rigid body: marks its object as a moving body whose colliders enter trigger
// volumes. Its motion is given by whoever moves the object (the rail vehicles);
// `drag` slows that motion (the rail package reads it).
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class RigidBody final : public Component {
  public:
    static constexpr const char* kindName = "RigidBody";
    static void describe(KindBuilder<RigidBody>& k);

    float drag() const { return drag_; }
    // Sets the drag (1/s); recorded in the trace.
    void setDrag(float drag);

  private:
    float drag_ = 0;
};

}  // namespace ts
