/*
 * Takes the six clip planes out of a view-projection matrix, then tests bounding spheres against
 * them.
 */
#include "packages/render/world/frustum.h"

#include <cmath>

namespace ts {

Frustum::Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            // Inside means -w <= x <= w, so w + x and w - x are both non-negative: normals point
            // inwards.
            float* p = planes_[i * 2 + s];
            float sign = s ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (int c = 0; c < 4; ++c) p[c] /= len;
        }
}

bool Frustum::sphereVisible(Vec3 c, float r) const {
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    // A sphere outside near a corner may still pass, which only costs a draw.
    return true;
}

}  // namespace ts
