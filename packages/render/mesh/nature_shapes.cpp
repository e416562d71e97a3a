// Trees, rocks, water and people.
#include <cmath>

#include "packages/render/mesh/shapes.h"

namespace ts::shapes {

namespace {

constexpr Colour kBark = rgb(0x6b4a32);

// Only the sway is set, so leaves move in the wind while trunks keep the caller's material.
Material foliage() {
    return {0, 0, 200, 0};
}

}  // namespace

// The parts are fractions of the size and overlap. At the default height of 8 m the trunk ends at
// 3.6 m, well inside the lower crown, which spans 2.24 to 7.04 m, so no gap shows between them.
void tree(const ShapeParams& p, MeshBuilder& b) {
    Random r(static_cast<std::uint64_t>(p.seed) * 13 + 5);
    Vec3 s = sizeOr(p, {5.0f, 8.0f, 5.0f});
    const Colour greens[] = {rgb(0x5e9a3a), rgb(0x6fa83f), rgb(0x4f8a36), rgb(0x7fae45)};
    Colour leaf = colourOr(p, greens[r.below(4)]);
    // The builder is shared, so its material is put back at the end; otherwise whatever is built
    // next would sway too.
    Material m = b.material();
    b.prism({0, 0, 0}, s.x * 0.06f, s.x * 0.04f, s.y * 0.45f, 5, kBark);
    b.setMaterial(foliage());
    b.blob({0, s.y * 0.58f, 0}, {s.x * 0.5f, s.y * 0.3f, s.z * 0.5f}, leaf);
    b.blob({s.x * 0.18f, s.y * 0.78f, -s.z * 0.1f}, {s.x * 0.32f, s.y * 0.2f, s.z * 0.32f},
           leaf.scaled(1.08f));
    b.setMaterial(m);
}

// Three overlapping cones on a short trunk. Their bases stand at 0.18, 0.42 and 0.66 of the height
// and each is 0.42 of it tall, so with 10 m the tips reach 6, 8.4 and 10.8 m. The radii come from
// the x size alone.
void pine(const ShapeParams& p, MeshBuilder& b) {
    Random r(static_cast<std::uint64_t>(p.seed) * 17 + 3);
    Vec3 s = sizeOr(p, {4.0f, 10.0f, 4.0f});
    const Colour greens[] = {rgb(0x2f6b3a), rgb(0x3a7a42), rgb(0x2b5f37)};
    Colour leaf = colourOr(p, greens[r.below(3)]);
    Material m = b.material();
    b.prism({0, 0, 0}, s.x * 0.06f, s.x * 0.05f, s.y * 0.3f, 5, kBark);
    b.setMaterial(foliage());
    for (int i = 0; i < 3; ++i) {
        float y = s.y * (0.18f + 0.24f * i);
        float rad = s.x * 0.5f * (1.0f - 0.25f * i);
        b.prism({0, y, 0}, rad, 0, s.y * 0.42f, 7, leaf.scaled(1.0f + 0.07f * i));
    }
    b.setMaterial(m);
}

void bush(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {1.8f, 1.2f, 1.8f});
    Material m = b.material();
    b.setMaterial(foliage());
    b.blob({0, s.y * 0.45f, 0}, s * 0.5f, colourOr(p, rgb(0x5a8f3a)));
    b.setMaterial(m);
}

void forest(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {80, 0, 80});
    int n = p.count > 0 ? p.count : 40;
    Random r(static_cast<std::uint64_t>(p.seed) + 211);
    Mat4 base = b.placement();
    // Only a placed member advances `i`. The cap of ten tries per wanted member ends the loop when
    // `blocked` refuses nearly everything, and the forest then has fewer than `n` members.
    for (int i = 0, tries = 0; i < n && tries < n * 10; ++tries) {
        Vec3 at{r.range(-s.x / 2, s.x / 2), 0, r.range(-s.z / 2, s.z / 2)};
        float scale = r.range(0.7f, 1.35f);
        float turn = r.range(0, 360);
        bool conifer = r.next() < 0.55f;
        // A candidate's draws all come before this test, so a refusal uses up as many as a
        // placement and later candidates keep their positions. An empty `blocked` must not be
        // called, hence the first check.
        if (p.blocked && p.blocked(at)) continue;
        // The size stays 0, so each member takes its default and varies by scale alone: a tree of
        // 8 m becomes 5.6 to 10.8 m.
        ShapeParams t;
        t.seed = p.seed * 131 + i;
        t.hasColour = p.hasColour;
        t.colour = p.colour;
        b.setPlacement(
            base * Mat4::placement(at, Quat::axisAngle({0, 1, 0}, turn), {scale, scale, scale}));
        if (conifer)
            pine(t, b);
        else
            tree(t, b);
        ++i;
    }
    b.setPlacement(base);
}

void rock(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {3.0f, 2.0f, 2.5f});
    // The centre is lower than the vertical radius, so the rock looks embedded: at 2 m high it
    // runs from 0.3 m below ground to 1.7 m above.
    b.blob({0, s.y * 0.35f, 0}, s * 0.5f, colourOr(p, rgb(0x8c8a84)));
}

void mountain(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {400, 180, 400});
    Random r(static_cast<std::uint64_t>(p.seed) + 7);
    Colour rockColour = colourOr(p, rgb(0x7d7a73));
    // A jagged cone: rings of vertices with random radii; snow on the top ring.
    const int sides = 9;
    // Drawn once and kept, because neighbouring faces share corners and must find the same radius
    // there.
    float radii[3][sides];
    const float heights[4] = {0, 0.45f, 0.8f, 1.0f};
    const float ringScale[3] = {1.0f, 0.55f, 0.22f};
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < sides; ++i) radii[ring][i] = ringScale[ring] * r.range(0.8f, 1.1f);
    auto point = [&](int ring, int i) {
        // The remainder closes the ring: on the last side `i + 1` is 9, which comes back to corner
        // 0.
        float a = 2 * 3.14159265f * static_cast<float>(i % sides) / sides;
        float rr = radii[ring][i % sides];
        return Vec3{std::cos(a) * rr * s.x / 2, heights[ring] * s.y, std::sin(a) * rr * s.z / 2};
    };
    Vec3 peak{0, s.y, 0};
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < sides; ++i) {
            Colour c = ring == 1 ? rockColour.scaled(1.05f) : rgb(0x6d8a4c).mixed(rockColour, 0.5f);
            // Up at `i`, across, then down at `i + 1` is clockwise seen from outside, the side
            // `quad` takes as its front.
            b.quad(point(ring, i), point(ring + 1, i), point(ring + 1, i + 1), point(ring, i + 1),
                   c);
        }
    for (int i = 0; i < sides; ++i) b.triangle(point(2, i), peak, point(2, i + 1), rgb(0xf4f6f8));
}

void water(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {120, 0.1f, 120});
    Material m = b.material();
    b.setMaterial({0, 255, 0, 0});
    Colour c = colourOr(p, rgb(0x3f86b8));
    // The corners run clockwise seen from above, so the front of the sheet is up.
    b.quad({-s.x / 2, 0, -s.z / 2}, {-s.x / 2, 0, s.z / 2}, {s.x / 2, 0, s.z / 2},
           {s.x / 2, 0, -s.z / 2}, c);
    b.setMaterial(m);
}

void passenger(const ShapeParams& p, MeshBuilder& b) {
    Random r(static_cast<std::uint64_t>(p.seed) * 7 + 1);
    // A given height skips this draw, so the same seed then picks other colours than it does with
    // a drawn height.
    float h = p.size.y > 0 ? p.size.y : r.range(1.6f, 1.85f);
    const Colour shirts[] = {rgb(0xd9534f), rgb(0x428bca), rgb(0xf0ad4e), rgb(0x5cb85c),
                             rgb(0x9b59b6), rgb(0xecf0f1), rgb(0x34495e)};
    const Colour skins[] = {rgb(0xf1c27d), rgb(0xe0ac69), rgb(0xc68642), rgb(0x8d5524),
                            rgb(0xffdbac)};
    const Colour trousers[] = {rgb(0x2c3e50), rgb(0x3b3b3b), rgb(0x5d4037), rgb(0x1f3a93)};
    Colour shirt = colourOr(p, shirts[r.below(7)]);
    float k = h / 1.75f;
    Colour leg = trousers[r.below(4)];
    for (float x : {-0.1f, 0.1f})
        b.box({x * k, 0.42f * k, 0}, {0.08f * k, 0.42f * k, 0.1f * k}, leg);
    b.taperedBox({0, 1.1f * k, 0}, {0.22f * k, 0.28f * k, 0.13f * k}, -0.1f, shirt);
    for (float x : {-0.28f, 0.28f})
        b.box({x * k, 1.08f * k, 0}, {0.06f * k, 0.27f * k, 0.07f * k}, shirt.scaled(0.9f));
    b.box({0, 1.42f * k, 0}, {0.05f * k, 0.05f * k, 0.05f * k}, skins[r.below(5)]);
    b.blob({0, 1.58f * k, 0}, {0.12f * k, 0.14f * k, 0.13f * k}, skins[r.below(5)]);
    if (r.next() < 0.4f) b.box({0, 1.73f * k, 0}, {0.14f * k, 0.03f * k, 0.14f * k}, rgb(0x3b2f2f));
}

void crowd(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {4, 0, 14});
    int n = p.count > 0 ? p.count : 10;
    Random r(static_cast<std::uint64_t>(p.seed) + 59);
    Mat4 base = b.placement();
    for (int i = 0; i < n; ++i) {
        Vec3 at{r.range(-s.x / 2, s.x / 2), 0, r.range(-s.z / 2, s.z / 2)};
        ShapeParams one;
        one.seed = p.seed * 41 + i;
        // The turn stays within 30 degrees of -90, so the crowd looks roughly one way. Heights
        // differ by each passenger's own seed, so no scale is needed.
        b.setPlacement(base * Mat4::placement(at, Quat::axisAngle({0, 1, 0}, r.range(-120, -60))));
        passenger(one, b);
    }
    b.setPlacement(base);
}

void lamp(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {0.4f, 0.4f, 0.4f});
    Material m = b.material();
    b.setMaterial({255, 0, 0, 0});
    b.blob({0, s.y / 2, 0}, s * 0.5f, colourOr(p, rgb(0xfff1c4)));
    b.setMaterial(m);
}

}  // namespace ts::shapes
