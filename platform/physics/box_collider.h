#pragma once
// A box collider. On an object without a rigid body (in itself or an ancestor)
// it is a trigger volume; on a rigid body it is that body's collider. Disabling
// the component disarms a volume: it reports no entries until enabled again.
#include <cstddef>
#include <cstdint>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class RigidBody;

struct Aabb {
    Vec3 min, max;
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

class BoxCollider final : public Component {
  public:
    static constexpr const char* kindName = "BoxCollider";
    static void describe(KindBuilder<BoxCollider>& k);

    Vec3 center;         // in the object's local axes
    Vec3 size{1, 1, 1};  // full edge lengths, metres

    // The box in world axes (an axis-aligned box around the turned box).
    Aabb worldBounds() const;
    // The rigid body this collider belongs to, or null for a trigger volume.
    RigidBody* body() const;

    void enableStep() override;
    void disableStep() override;

  private:
    friend class PhysicsWorld;
    bool inGrid_ = false;
    bool isBody_ = false;
    Aabb gridBounds_;                   // a volume's world box when it was placed in the grid
    std::uint64_t lastGatheredBy_ = 0;  // the gathering pass that last saw this volume
    // A volume's place in the order the grid took them in: the entries of one
    // step are reported in this order, the same on every run.
    std::size_t gridOrder_ = 0;
};

}  // namespace ts
