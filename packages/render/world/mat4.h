#pragma once
// Column-major 4x4 matrices for the renderer (OpenGL's layout). The world is
// left-handed (x right, y up, z forward); the view matrix turns it into
// OpenGL's right-handed eye space, which looks down -z.
#include <cmath>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace ts {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    Vec3 transformDirection(Vec3 d) const {
        return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
                at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
                at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
    }
    // x, y, z of the projected point divided by w; w itself in `w`.
    Vec3 project(Vec3 p, float& w) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{};
    }

    // Translation, rotation and scale, applied scale first.
    static Mat4 placement(Vec3 position, Quat rotation, Vec3 scale = {1, 1, 1}) {
        Mat4 r;
        Vec3 ax = rotation.rotate({1, 0, 0}) * scale.x;
        Vec3 ay = rotation.rotate({0, 1, 0}) * scale.y;
        Vec3 az = rotation.rotate({0, 0, 1}) * scale.z;
        r.at(0, 0) = ax.x, r.at(1, 0) = ax.y, r.at(2, 0) = ax.z;
        r.at(0, 1) = ay.x, r.at(1, 1) = ay.y, r.at(2, 1) = ay.z;
        r.at(0, 2) = az.x, r.at(1, 2) = az.y, r.at(2, 2) = az.z;
        r.at(0, 3) = position.x, r.at(1, 3) = position.y, r.at(2, 3) = position.z;
        return r;
    }
    // The view matrix of an eye at `position` turned by `rotation` (looking along its +z).
    static Mat4 view(Vec3 position, Quat rotation) {
        Quat inv = rotation.conjugate();
        Vec3 x = inv.rotate({1, 0, 0}), y = inv.rotate({0, 1, 0}), z = inv.rotate({0, 0, 1});
        Vec3 t = inv.rotate(-position);
        Mat4 r;
        r.at(0, 0) = x.x, r.at(0, 1) = y.x, r.at(0, 2) = z.x, r.at(0, 3) = t.x;
        r.at(1, 0) = x.y, r.at(1, 1) = y.y, r.at(1, 2) = z.y, r.at(1, 3) = t.y;
        // Eye space looks down -z: the forward row is negated.
        r.at(2, 0) = -x.z, r.at(2, 1) = -y.z, r.at(2, 2) = -z.z, r.at(2, 3) = -t.z;
        return r;
    }
    // Perspective projection; vertical field of view in degrees.
    static Mat4 perspective(float fovDegrees, float aspect, float near, float far) {
        Mat4 r;
        float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (far + near) / (near - far);
        r.at(2, 3) = 2 * far * near / (near - far);
        r.at(3, 2) = -1;
        r.at(3, 3) = 0;
        return r;
    }
    // Orthographic projection onto pixels, y up, origin bottom-left.
    static Mat4 ortho(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2 / width;
        r.at(1, 1) = 2 / height;
        r.at(2, 2) = -1;
        r.at(0, 3) = -1;
        r.at(1, 3) = -1;
        return r;
    }
    // The inverse of a placement-like matrix (general 4x4 inverse).
    Mat4 inverse() const;
};

}  // namespace ts
