/*
 * Turns effect sources into discs of triangles that face the eye, smoke in one mesh and fire in
 * another. buildEffects() derives sideways and upward axes for each source, places its particles
 * from random numbers and the time, and has puff() append them. No particle is remembered between
 * frames: the generator restarts from the source's seed, so a particle draws the same numbers
 * every time and time alone moves it along its path. The meshes are appended to, so the caller
 * empties them first.
 */
#include "packages/render/world/effects.h"

#include <cmath>

#include "packages/render/mesh/shapes.h"

namespace ts {

namespace {

constexpr int kRim = 10;  // corners of a particle's outline
constexpr float kPi = 3.14159265f;

// A soft round particle facing the eye: a fan from the centre, in `centre`
// colour, out to a rim that fades to nothing.
void puff(MeshData& out, Vec3 centre, Vec3 right, Vec3 up, float radius, Colour middle,
          Material m) {
    auto add = [&](Vec3 p, Colour c) {
        out.vertices.push_back({{p.x, p.y, p.z}, {0, 0, 0}, c, m});
        return static_cast<std::uint32_t>(out.vertices.size() - 1);
    };
    std::uint32_t mid = add(centre, middle);
    std::uint32_t first = 0;
    for (int i = 0; i < kRim; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kRim;
        std::uint32_t rim =
            add(centre + right * (std::cos(a) * radius) + up * (std::sin(a) * radius),
                middle.withAlpha(0));
        // Each corner after the first closes a triangle with the one before; the line after the
        // loop joins the last corner to the first.
        if (i == 0)
            first = rim;
        else
            out.indices.insert(out.indices.end(), {mid, rim - 1, rim});
    }
    out.indices.insert(out.indices.end(), {mid, first + kRim - 1, first});
}

}  // namespace

void buildEffects(const std::vector<EffectSource>& sources, Vec3 eye, float time, MeshData& smoke,
                  MeshData& fire) {
    const Material glow{255, 0, 0, 0}, plain{0, 0, 0, 0};
    for (const EffectSource& src : sources) {
        Vec3 toEye = (eye - src.position);
        Vec3 facing = toEye.lengthSquared() > 0 ? toEye.normalized() : Vec3{0, 0, 1};
        Vec3 right = cross(Vec3{0, 1, 0}, facing).normalized();
        // From straight above or below, the cross product gives no sideways axis, so x takes its
        // place.
        if (right.lengthSquared() == 0) right = {1, 0, 0};
        Vec3 up = cross(facing, right).normalized();
        shapes::Random r(static_cast<std::uint64_t>(src.seed) + 991);
        // Smoke: puffs rising from the source, growing, drifting and thinning out.
        const int puffs = 16;
        for (int i = 0; i < puffs; ++i) {
            // The number and order of draws matter: one more here would shift every later value,
            // the flames' included.
            float offset = r.next(), drift = r.range(-1, 1), side = r.range(-0.5f, 0.5f);
            // At rate 0.16 a cycle takes 6.25 units of time; offset spreads the puffs over it.
            float life = std::fmod(time * 0.16f + offset, 1.0f);
            Vec3 at = src.position + right * (side * src.size + drift * life * src.size * 1.8f) +
                      Vec3{0, 1, 0} * (src.size * 0.6f + life * src.size * 6);
            float radius = src.size * (0.45f + life * 1.3f);
            // The last factor fades a puff in over its first fifth: at life 0.1 the alpha is 170 *
            // 0.9 * 0.5, cut to 76.
            auto alpha = static_cast<std::uint8_t>(170 * (1 - life) * std::min(1.0f, life * 5));
            Colour c = rgb(0x2f2d2b).mixed(rgb(0x9a9792), life).withAlpha(alpha);
            puff(smoke, at, right, up, radius, c, plain);
        }
        if (!src.fire) continue;
        // Fire: a glow at the base, then tongues that rise, shrink and redden.
        puff(fire, src.position + Vec3{0, src.size * 0.35f, 0}, right, up, src.size * 0.9f,
             rgb(0xff8a2a, 150), glow);
        const int flames = 20;
        for (int i = 0; i < flames; ++i) {
            float offset = r.next(), side = r.range(-0.5f, 0.5f), speed = r.range(0.9f, 1.4f);
            float life = std::fmod(time * speed + offset, 1.0f);
            Vec3 at = src.position + right * (side * src.size * (1 - life * 0.6f)) +
                      facing * r.range(-0.3f, 0.3f) * src.size +
                      Vec3{0, 1, 0} * (life * src.size * 1.5f + 0.3f);
            float radius = src.size * 0.42f * (1 - life * 0.65f);
            // Squaring life holds the dark red back: at life 0.5 its weight is 0.25.
            Colour c = rgb(0xfff0a0).mixed(rgb(0xff6a1f), life).mixed(rgb(0xb3200e), life * life);
            puff(fire, at, right, up, radius,
                 c.withAlpha(static_cast<std::uint8_t>(235 * (1 - life))), glow);
        }
    }
}

}  // namespace ts
