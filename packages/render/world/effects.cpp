#include "packages/render/world/effects.h"

#include <cmath>

#include "packages/render/mesh/shapes.h"

namespace ts {

namespace {

void billboard(MeshBuilder& b, Vec3 centre, Vec3 right, Vec3 up, float half, Colour c) {
    Vec3 r = right * half, u = up * half;
    Vec3 n = cross(right, up);
    b.quadFacing(centre - r - u, centre + r - u, centre + r + u, centre - r + u, n, c);
}

}  // namespace

void buildEffects(const std::vector<EffectSource>& sources, Vec3 eye, float time, MeshData& smoke,
                  MeshData& fire) {
    MeshBuilder sb(smoke), fb(fire);
    fb.setMaterial({255, 0, 0, 0});
    sb.setMaterial({0, 0, 0, 0});
    for (const EffectSource& src : sources) {
        Vec3 toEye = (eye - src.position);
        toEye.y = 0;
        Vec3 facing = toEye.lengthSquared() > 0 ? toEye.normalized() : Vec3{0, 0, 1};
        Vec3 right = cross(Vec3{0, 1, 0}, facing).normalized();
        Vec3 up{0, 1, 0};
        shapes::Random r(static_cast<std::uint64_t>(src.seed) + 991);
        const int puffs = 14;
        for (int i = 0; i < puffs; ++i) {
            float offset = r.next(), drift = r.range(-1, 1), side = r.range(-0.5f, 0.5f);
            float life = std::fmod(time * 0.18f + offset, 1.0f);
            Vec3 at = src.position + right * (side * src.size + drift * life * src.size * 1.5f) +
                      up * (src.size * 0.8f + life * src.size * 6);
            float half = src.size * (0.35f + life * 1.1f);
            auto alpha = static_cast<std::uint8_t>(150 * (1 - life) * std::min(1.0f, life * 6));
            billboard(sb, at, right, up, half, rgb(0x3c3a38, alpha).mixed(rgb(0x8a8783, alpha), life));
        }
        if (!src.fire) continue;
        const int flames = 18;
        for (int i = 0; i < flames; ++i) {
            float offset = r.next(), side = r.range(-0.5f, 0.5f), speed = r.range(0.9f, 1.4f);
            float life = std::fmod(time * speed + offset, 1.0f);
            Vec3 at = src.position + right * (side * src.size * (1 - life * 0.6f)) +
                      facing * r.range(-0.3f, 0.3f) * src.size + up * (life * src.size * 1.4f + 0.2f);
            float half = src.size * 0.32f * (1 - life * 0.7f);
            Colour c = rgb(0xffe27a).mixed(rgb(0xff5a1f), life).mixed(rgb(0xb3200e), life * life);
            billboard(fb, at, right, up, half, c.withAlpha(static_cast<std::uint8_t>(230 * (1 - life))));
        }
    }
}

}  // namespace ts
