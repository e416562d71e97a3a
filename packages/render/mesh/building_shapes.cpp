// Buildings and railway structures.
#include <algorithm>
#include <cmath>

#include "packages/render/mesh/shapes.h"

namespace ts::shapes {

namespace {

constexpr Colour kConcrete = rgb(0xb9b4aa);
constexpr Colour kEdgeLine = rgb(0xf2c230);
constexpr Colour kSteel = rgb(0x5f6871);
constexpr Colour kWindow = rgb(0x2a3a4a);
constexpr Colour kStone = rgb(0x8d8474);

// Puts the caller's material back afterwards, so shapes added next are not drawn with the
// window's.
void windowPane(MeshBuilder& b, Vec3 c, Vec3 h) {
    Material m = b.material();
    b.setMaterial({0, 180, 0, kAlwaysLit});
    b.box(c, h, kWindow);
    b.setMaterial(m);
}

}  // namespace

void platform(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {5.0f, 1.0f, 60.0f});
    Colour top = colourOr(p, kConcrete);
    // The body ends at s.y and the slab above it spans s.y to s.y + 0.04. The safety line starts
    // exactly at the slab's top, so no two visible faces share a plane and flicker.
    b.box({0, s.y / 2, 0}, {s.x / 2, s.y / 2, s.z / 2}, top.scaled(0.85f));
    b.box({0, s.y + 0.02f, 0}, {s.x / 2, 0.02f, s.z / 2}, top);
    // The yellow safety line near the edge at -x (the track side).
    b.box({-s.x / 2 + 0.6f, s.y + 0.045f, 0}, {0.08f, 0.005f, s.z / 2}, kEdgeLine);
    b.box({-s.x / 2 + 0.15f, s.y + 0.03f, 0}, {0.15f, 0.015f, s.z / 2}, rgb(0xe9e6df));
}

void station(const ShapeParams& p, MeshBuilder& b) {
    // A platform with its edge at x = -size.x/2 (the track side), a canopy on
    // posts and a station building behind it.
    Vec3 s = sizeOr(p, {7.0f, 1.0f, 60.0f});
    ShapeParams plat = p;
    plat.size = s;
    // The caller's colour is meant for the roofs here, so the platform falls back to its own
    // concrete.
    plat.hasColour = false;
    platform(plat, b);
    Colour roof = colourOr(p, rgb(0xa8432f));
    float y0 = s.y;
    // For a 60 m station the canopy is 36 m long and its posts stand at z = -16, -10, -4, 2, 8 and
    // 14.
    float canopyLen = s.z * 0.6f;
    for (float z = -canopyLen / 2 + 2; z <= canopyLen / 2 - 2; z += 6)
        b.prism({0.3f, y0, z}, 0.12f, 0.12f, 3.3f, 6, kSteel);
    b.taperedBox({0.3f, y0 + 3.45f, 0}, {s.x * 0.42f, 0.12f, canopyLen / 2}, 0, rgb(0xdad7d0));
    // The eaves at y0 + 3.55 dip slightly below the canopy slab's top at y0 + 3.57, which leaves
    // no gap between them.
    b.gableRoof({0.3f, y0 + 3.85f, 0}, {s.x * 0.45f, 0.3f, canopyLen / 2 + 0.3f}, roof);
    // Benches and lamps under the canopy.
    for (float z = -canopyLen / 2 + 5; z <= canopyLen / 2 - 5; z += 12) {
        b.box({0.9f, y0 + 0.45f, z}, {0.25f, 0.05f, 1.0f}, rgb(0x7a5230));
        b.box({1.1f, y0 + 0.75f, z}, {0.04f, 0.25f, 1.0f}, rgb(0x7a5230));
        for (float dz : {-0.8f, 0.8f})
            b.box({0.9f, y0 + 0.2f, z + dz}, {0.2f, 0.2f, 0.04f}, kSteel);
    }
    // Station building.
    float bx = s.x / 2 + 3.5f;
    b.box({bx, y0 + 2.0f, 0}, {3.2f, 2.0f, 8.0f}, rgb(0xe9dcc0));
    b.gableRoof({bx, y0 + 5.0f, 0}, {3.7f, 1.0f, 8.5f}, roof);
    for (float z = -6; z <= 6; z += 3)
        windowPane(b, {bx - 3.21f, y0 + 2.3f, z}, {0.02f, 0.6f, 0.55f});
    // The door's face is 1 cm in front of the middle window's, so it hides the lower part of that
    // pane.
    b.box({bx - 3.22f, y0 + 1.2f, 0}, {0.02f, 1.2f, 0.7f}, rgb(0x6b3f22));
    // Name board on posts.
    b.box({0.2f, y0 + 2.6f, canopyLen / 2 + 3}, {0.06f, 0.35f, 1.6f}, rgb(0x1f4e8c));
    b.box({0.22f, y0 + 2.6f, canopyLen / 2 + 3}, {0.065f, 0.25f, 1.45f}, rgb(0xf4f4f4));
    for (float dz : {-1.5f, 1.5f})
        b.prism({0.2f, y0, canopyLen / 2 + 3 + dz}, 0.05f, 0.05f, 2.3f, 5, kSteel);
}

void house(const ShapeParams& p, MeshBuilder& b) {
    // The seed alone drives the variation, so equal parameters give the same house. The default
    // size and wall colour are drawn even when the caller supplies them, which keeps the later
    // roof choice the same for a seed; adding or moving a draw changes existing houses.
    Random r(static_cast<std::uint64_t>(p.seed) * 31 + 7);
    Vec3 s = sizeOr(p, {6.0f + r.range(-1, 2), 3.2f + r.range(0, 2.5f), 8.0f + r.range(-1, 3)});
    const Colour walls[] = {rgb(0xf0e6d2), rgb(0xe8d3b0), rgb(0xdfe6e9), rgb(0xf2d6c9),
                            rgb(0xcfdcc2)};
    const Colour roofs[] = {rgb(0xa8432f), rgb(0x8a4b2a), rgb(0x5a5f66), rgb(0x9c3b35)};
    Colour wall = colourOr(p, walls[r.below(5)]);
    Colour roof = roofs[r.below(4)];
    b.box({0, s.y / 2, 0}, s * 0.5f, wall);
    // The roof's centre is half its height above the walls, so the eaves meet the wall top. A
    // house 6 wide and 3.2 high has its ridge at 3.2 + 3.6 = 6.8.
    b.gableRoof({0, s.y + s.x * 0.3f, 0}, {s.x / 2 + 0.35f, s.x * 0.3f, s.z / 2 + 0.35f}, roof);
    // The chimney's lower part is buried in the roof: on that same house it spans 4.5 to 6.1,
    // while the slope at its middle is at about 5.5.
    b.box({s.x * 0.2f, s.y + s.x * 0.35f, s.z * 0.2f}, {0.3f, 0.8f, 0.3f}, rgb(0x8c5a44));
    // A depth of 8 gives windows at z = -2.5, -0.1 and 2.3 on both long sides.
    for (float z = -s.z / 2 + 1.5f; z < s.z / 2 - 1; z += 2.4f) {
        windowPane(b, {s.x / 2 + 0.01f, s.y * 0.6f, z}, {0.02f, 0.45f, 0.4f});
        windowPane(b, {-s.x / 2 - 0.01f, s.y * 0.6f, z}, {0.02f, 0.45f, 0.4f});
    }
    b.box({0, 1.0f, s.z / 2 + 0.01f}, {0.5f, 1.0f, 0.02f}, rgb(0x6b3f22));
}

void village(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {70, 0, 70});
    int n = p.count > 0 ? p.count : 8;
    Random r(static_cast<std::uint64_t>(p.seed) + 101);
    Mat4 base = b.placement();
    // Only placed houses advance i, while every attempt advances tries. The limit of ten attempts
    // per house ends the loop when most of the ground is blocked, so fewer than n houses may
    // result.
    for (int i = 0, tries = 0; i < n && tries < n * 10; ++tries) {
        Vec3 at{r.range(-s.x / 2, s.x / 2), 0, r.range(-s.z / 2, s.z / 2)};
        float turn = static_cast<float>(r.below(4)) * 90 + r.range(-8, 8);
        // The test gets the point in the village's own frame, before the placement is applied.
        // Position and turn are both drawn before it, so a rejected spot uses up the same draws as
        // an accepted one.
        if (p.blocked && p.blocked(at)) continue;
        ShapeParams h;
        h.seed = p.seed * 97 + i;
        b.setPlacement(base * Mat4::placement(at, Quat::axisAngle({0, 1, 0}, turn)));
        house(h, b);
        ++i;
    }
    // Without this, later shapes would be placed relative to the last house.
    b.setPlacement(base);
}

void tunnel(const ShapeParams& p, MeshBuilder& b) {
    // A portal at each end of a tube along z, under a rocky hill.
    Vec3 s = sizeOr(p, {9.0f, 7.5f, 80.0f});
    Colour stone = colourOr(p, kStone);
    float hw = s.x / 2, h = s.y, hl = s.z / 2;
    const int sides = 8;
    // The bore: walls up to 60% of the height, then an arch.
    auto profile = [&](int i) {
        float a = 3.14159265f * static_cast<float>(i) / sides;
        float wall = h * 0.55f;
        return Vec3{hw * std::cos(a), wall + (h - wall) * std::sin(a), 0};
    };
    Colour inner = rgb(0x2a2826);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 w0{side * hw, 0, -hl}, w1{side * hw, h * 0.55f, -hl};
        Vec3 w2{side * hw, h * 0.55f, hl}, w3{side * hw, 0, hl};
        b.quad(side > 0 ? w0 : w3, side > 0 ? w1 : w2, side > 0 ? w2 : w1, side > 0 ? w3 : w0,
               inner);
    }
    for (int i = 0; i < sides; ++i) {
        Vec3 a = profile(i), c = profile(i + 1);
        // quad keeps the winding it is given, and this corner order turns the arch's normals into
        // the bore.
        b.quad(a + Vec3{0, 0, -hl}, a + Vec3{0, 0, hl}, c + Vec3{0, 0, hl}, c + Vec3{0, 0, -hl},
               inner);
    }
    // Portals: stone faces with an arched opening, and a hill over the bore.
    for (float end : {-1.0f, 1.0f}) {
        float z = end * hl;
        float t = 0.8f;
        b.box({-hw - 1.5f, h * 0.6f, z}, {1.5f, h * 0.6f, t}, stone);
        b.box({hw + 1.5f, h * 0.6f, z}, {1.5f, h * 0.6f, t}, stone);
        b.box({0, h + 0.9f, z}, {hw + 3.0f, 0.9f, t}, stone);
        // Each strip fills the stone between one arch segment and a flat line just above the
        // crown, closing the corners the straight blocks leave open. The corner order flips with
        // the end so that both faces look out of the tunnel.
        for (int i = 0; i < sides; ++i) {
            Vec3 a = profile(i), c = profile(i + 1);
            Vec3 a2{a.x, h + 0.01f, z}, c2{c.x, h + 0.01f, z};
            Vec3 a1{a.x, a.y, z}, c1{c.x, c.y, z};
            if (end > 0)
                b.quad(a1, a2, c2, c1, stone.scaled(0.95f));
            else
                b.quad(c1, c2, a2, a1, stone.scaled(0.95f));
        }
        b.box({0, h + 1.9f, z}, {hw + 3.4f, 0.15f, t + 0.2f}, stone.scaled(0.8f));
    }
    b.blob({0, h + 1.0f, 0}, {hw + 18.0f, h * 1.6f, hl + 4.0f}, rgb(0x6f8a4e));
}

void bridge(const ShapeParams& p, MeshBuilder& b) {
    // A steel girder bridge along z: deck at y = 0 (the rail bed), piers down
    // to -size.y.
    Vec3 s = sizeOr(p, {5.5f, 12.0f, 60.0f});
    Colour steel = colourOr(p, rgb(0x7a4a3a));
    float hw = s.x / 2, hl = s.z / 2;
    b.box({0, -0.45f, 0}, {hw, 0.35f, hl}, rgb(0x6a6660));
    for (float x : {-hw, hw}) {
        b.box({x, 1.1f, 0}, {0.12f, 0.08f, hl}, steel);
        b.box({x, -0.9f, 0}, {0.15f, 0.25f, hl}, steel);
        // The small tolerance keeps the last post when rounding carries z just past hl. A 60 m
        // bridge gets 16 posts and, in the loop below, 15 braces.
        for (float z = -hl; z <= hl + 0.01f; z += 4)
            b.box({x, 0.1f, z}, {0.08f, 1.0f, 0.08f}, steel);
        // Diagonal braces between the posts.
        Mat4 base = b.placement();
        // The brace rises 1.9 over a 4 m bay, about 25 degrees. Its 4.4 m length nearly matches
        // the diagonal of 4.43, so a new post spacing needs both changed.
        float angle = std::atan2(1.9f, 4.0f) * 180 / 3.14159265f;
        for (float z = -hl; z < hl - 0.01f; z += 4) {
            b.setPlacement(base *
                           Mat4::placement({x, 0.15f, z + 2}, Quat::axisAngle({1, 0, 0}, -angle)));
            b.box({0, 0, 0}, {0.06f, 0.06f, 2.2f}, steel.scaled(0.9f));
        }
        b.setPlacement(base);
    }
    // Piers are spaced evenly, about 20 m apart: 60 m gives a step of 20 and piers at -20, 0 and
    // 20. The floor of 1 gives a very short bridge one pier in the middle.
    float pierStep = s.z / std::max(1.0f, std::round(s.z / 20.0f));
    for (float z = -hl + pierStep / 2; z < hl; z += pierStep) {
        // The pier stops at -0.8, the underside of the deck, and the cap below overlaps both.
        b.prism({0, -s.y, z}, 1.6f, 1.2f, s.y - 0.8f, 8, rgb(0x9b948a));
        b.box({0, -0.95f, z}, {hw + 0.4f, 0.2f, 1.0f}, rgb(0x9b948a));
    }
    // The abutments start where the deck ends and reach 4 m beyond it.
    for (float z : {-hl - 2.0f, hl + 2.0f})
        b.box({0, -s.y / 2 - 0.6f, z}, {hw + 1.5f, s.y / 2, 2.0f}, kStone);
}

void road(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {7.0f, 0.05f, 40.0f});
    b.box({0, s.y / 2, 0}, {s.x / 2, s.y / 2, s.z / 2}, colourOr(p, rgb(0x4a4c50)));
    // Dashes are 2 m long with 2 m gaps; a 40 m road gets ten, the first starting at its very end.
    for (float z = -s.z / 2 + 1; z < s.z / 2 - 1; z += 4)
        b.box({0, s.y + 0.005f, z}, {0.08f, 0.005f, 1.0f}, rgb(0xf0f0e8));
    for (float x : {-s.x / 2 + 0.25f, s.x / 2 - 0.25f})
        b.box({x, s.y + 0.005f, 0}, {0.06f, 0.005f, s.z / 2}, rgb(0xe8e8e0));
}

// Post and arm are chosen separately, so a caller can build the arm as a mesh of its own and move
// it.
void gate(const ShapeParams& p, MeshBuilder& b, bool post, bool arm) {
    // The post at the origin; the arm points along +x from its pivot at 1 m.
    Vec3 s = sizeOr(p, {6.0f, 1.1f, 0.2f});
    if (post) {
        b.box({0, 0.6f, 0}, {0.3f, 0.6f, 0.3f}, rgb(0xe8e8e8));
        b.prism({0, 1.2f, 0}, 0.08f, 0.08f, 1.6f, 6, rgb(0xf2f2f2));
        b.box({0, 2.55f, 0}, {0.55f, 0.2f, 0.05f}, rgb(0x202020));
        Material m = b.material();
        b.setMaterial({220, 80, 0, 0});
        for (float x : {-0.3f, 0.3f})
            b.prismAlongZ({x, 2.55f, 0.06f}, 0.13f, 0.06f, 10, rgb(0xe53a2e));
        b.setMaterial(m);
        b.box({0, 3.05f, 0}, {0.5f, 0.08f, 0.04f}, rgb(0xf2f2f2));
    }
    if (arm) {
        int stripes = 8;
        float len = s.x;
        for (int i = 0; i < stripes; ++i) {
            // For a 6 m arm each stripe is 0.75 m, running from x = 0.3 to 6.3, with red first.
            float x0 = 0.3f + len * i / stripes, x1 = 0.3f + len * (i + 1) / stripes;
            b.box({(x0 + x1) / 2, s.y, 0}, {(x1 - x0) / 2, 0.07f, 0.06f},
                  i % 2 ? rgb(0xf4f4f4) : rgb(0xd8322a));
        }
        b.box({0.15f, s.y, 0}, {0.2f, 0.15f, 0.12f}, rgb(0x303030));
    }
}

void signal(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {0.6f, 5.0f, 0.6f});
    b.prism({0, 0, 0}, 0.1f, 0.08f, s.y, 6, rgb(0x6e757c));
    b.box({0, s.y - 0.5f, 0.05f}, {0.25f, 0.6f, 0.12f}, rgb(0x1b1b1b));
    Material m = b.material();
    // Only the upper lamp gets this material and the caller's colour; the lower one is drawn after
    // the restore, as an unlit lens.
    b.setMaterial({255, 120, 0, 0});
    b.prismAlongZ({0, s.y - 0.25f, 0.18f}, 0.1f, 0.04f, 10, colourOr(p, rgb(0x3ee07a)));
    b.setMaterial(m);
    b.prismAlongZ({0, s.y - 0.75f, 0.18f}, 0.1f, 0.04f, 10, rgb(0x4a1512));
}

void fence(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {0.1f, 1.1f, 20.0f});
    Colour c = colourOr(p, rgb(0x8b6a45));
    // Posts start at one end, so 20 m gives nine, but a length that is no multiple of 2.5 leaves
    // the rails running past the last post.
    for (float z = -s.z / 2; z <= s.z / 2 + 0.01f; z += 2.5f)
        b.box({0, s.y / 2, z}, {0.06f, s.y / 2, 0.06f}, c);
    for (float y : {s.y * 0.45f, s.y * 0.85f})
        b.box({0, y, 0}, {0.03f, 0.05f, s.z / 2}, c.scaled(1.1f));
}

}  // namespace ts::shapes
