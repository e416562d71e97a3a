#pragma once
// The six planes of a view, to skip meshes whose bounding sphere lies outside.
#include "packages/render/world/mat4.h"

namespace ts {

class Frustum {
  public:
    explicit Frustum(const Mat4& viewProj);
    bool sphereVisible(Vec3 centre, float radius) const;

  private:
    float planes_[6][4];
};

}  // namespace ts
