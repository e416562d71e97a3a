#pragma once
// An animation controller: while enabled it plays its clip on its object,
// from the start each time it is enabled. A clip is a list of keys at times
// (seconds): a local position and rotation (interpolated between keys) and
// activation flags of named children (applied when their key is passed).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

struct AnimationKey {
    double time = 0;
    bool hasPose = false;
    Vec3 position;
    Vec3 rotation;  // euler degrees
    std::vector<std::pair<SceneObject*, bool>> activations;
};

class AnimationController final : public Component {
  public:
    static constexpr const char* kindName = "AnimationController";
    static void describe(KindBuilder<AnimationController>& k);

    std::vector<AnimationKey> keys;  // in time order
    bool loop = false;

    double playTime() const { return time_; }
    double length() const { return keys.empty() ? 0 : keys.back().time; }

    void enableStep() override;
    void frameStep() override;

    // Puts the object in the clip's pose at time `t` (no activation flags).
    void showPoseAt(double t);

  private:
    void apply(double from, double to);
    double time_ = 0;
    // The rotation of the last pose from its Euler angles: most clips only move, so the angles
    // stay the same and the rotation is made again only when their bits change.
    bool turnMade_ = false;
    Vec3 turnAngles_;
    Quat turn_;
    // The pose position last placed, at placement stamp posedAt_ (its angles are turnAngles_).
    bool posed_ = false;
    Vec3 posedPosition_;
    std::uint64_t posedAt_ = 0;
};

}  // namespace ts
