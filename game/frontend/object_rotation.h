#pragma once
// ObjectRotation: spins its object about its own x, y and z axes at a constant
// rate; with the player's reduced-motion setting it holds still.
#include <cstdint>

#include "platform/math/quat.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class ObjectRotation : public Component {
  public:
    static constexpr const char* kindName = "ObjectRotation";
    static void describe(KindBuilder<ObjectRotation>& k);

    // The spinner that ran its start step last. Nothing reads it.
    static inline Weak<ObjectRotation> Instance;

    float speed = 0;  // degrees per second of scaled time
    bool x = false;   // spin about the object's own x axis
    bool y = false;   // ... own y axis
    bool z = false;   // ... own z axis

    // Registers this spinner, replacing any earlier one.
    void startStep() override;
    // Turns by speed × frame time about each chosen axis, x, then y, then z.
    void frameStep() override;

  private:
    // The reduced-motion setting as read at store version motionVersion_.
    bool motionRead_ = false;
    bool reducedMotion_ = false;
    std::uint64_t motionVersion_ = 0;
    // The turns about x, y and z by the angle whose bits are turnBits_.
    bool turnsMade_ = false;
    std::uint32_t turnBits_ = 0;
    Quat turns_[3];
};

}  // namespace ts
