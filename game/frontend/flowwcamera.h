#pragma once
// flowwcamera: keeps its object at a fixed world-axis offset from a target
// object, every frame, moving position only.
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class flowwcamera : public Component {
  public:
    static constexpr const char* kindName = "flowwcamera";
    static void describe(KindBuilder<flowwcamera>& k);

    // The first follower that woke while none was registered (or while the
    // registered one's object was destroyed). Nothing reads it.
    static inline Weak<flowwcamera> instance;

    Ref<SceneObject> target;  // the followed object; may be unset
    Vec3 offset;              // added to the target's world position, in world axes

    // Registers this follower unless a live one is registered.
    void wakeUpStep() override;
    // World position := target's world position + offset; nothing without a target.
    void frameStep() override;
};

}  // namespace ts
