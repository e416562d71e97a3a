#pragma once
// Unit quaternion for rotations. Euler angles are in degrees, applied in the
// order z, then x, then y (roll, pitch, yaw), with y up and z forward.
#include <cmath>

#include "platform/math/vec3.h"

namespace ts {

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    constexpr Quat() = default;
    constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

    static constexpr Quat identity() { return {}; }

    static Quat axisAngle(Vec3 axis, float degrees) {
        Vec3 a = axis.normalized();
        float h = degrees * 3.14159265358979f / 360.0f;
        float s = std::sin(h);
        return {std::cos(h), a.x * s, a.y * s, a.z * s};
    }

    static Quat fromEuler(Vec3 degrees) {
        return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) *
               axisAngle({0, 0, 1}, degrees.z);
    }

    // Rotation that turns +z onto `forward` with +y kept as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

    constexpr Quat operator*(Quat q) const {
        return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
    }
    constexpr Quat conjugate() const { return {w, -x, -y, -z}; }
    constexpr bool operator==(const Quat&) const = default;

    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }

    Quat normalized() const {
        float l = std::sqrt(w * w + x * x + y * y + z * z);
        return l > 0 ? Quat{w / l, x / l, y / l, z / l} : Quat{};
    }

    // Euler angles in degrees (inverse of fromEuler).
    Vec3 toEuler() const;
};

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0) return {};
    Vec3 r = cross(up, f).normalized();
    if (r.lengthSquared() == 0) r = {1, 0, 0};
    Vec3 u = cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

inline Vec3 Quat::toEuler() const {
    constexpr float deg = 180.0f / 3.14159265358979f;
    // Inverse of y * x * z composition.
    float sinx = 2 * (w * x - y * z);
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex = std::asin(sinx);
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    return {ex * deg, ey * deg, ez * deg};
}

}  // namespace ts
