// Rail vehicles and road and water craft. Rail vehicles stand with their
// origin on the rail top at the middle of their length, front towards +z.
#include "packages/render/mesh/shapes.h"

namespace ts::shapes {

namespace {

// Shared by several shapes below: a new kGlass changes the windows of trains, jeep, car and boat
// alike.
constexpr Colour kUnderframe = rgb(0x2b2d30);
constexpr Colour kWheel = rgb(0x3a3c40);
constexpr Colour kRoof = rgb(0x4d535a);
constexpr Colour kGlass = rgb(0x1d2a36);
constexpr Colour kCream = rgb(0xf0e4c6);
constexpr Colour kLampWhite = rgb(0xfff4d0);

// Material for pieces that belong to a group of lights. Cab and coach windows keep `glow` at 0;
// the locomotive's headlights pass 30.
Material lampMaterial(std::uint8_t group, std::uint8_t glow = 0) {
    return {glow, 200, 0, group};
}

// Sizes given to `box` are half extents, so the frame is 3.2 m long. Wheels have their centre at
// 0.48 and radius 0.46, which leaves their lowest point about 2 cm above the rail top at y = 0.
void bogie(MeshBuilder& b, float z) {
    b.box({0, 0.62f, z}, {1.05f, 0.22f, 1.6f}, kUnderframe);
    for (float dz : {-0.95f, 0.95f})
        for (float x : {-0.72f, 0.72f}) b.prismAlongX({x, 0.48f, z + dz}, 0.46f, 0.14f, 10, kWheel);
    // Springs and axle boxes read as a lighter detail on the side.
    for (float x : {-1.08f, 1.08f}) b.box({x, 0.62f, z}, {0.05f, 0.14f, 0.5f}, rgb(0x6b6f75));
}

// Mirrors buffers and coupler onto both ends. The coupler box is centred 0.2 m past the body with
// a half length of 0.2, so it reaches 0.4 m beyond `halfLength`: a 16 m locomotive measures 16.8 m
// over its couplers.
void couplerEnds(MeshBuilder& b, float halfLength) {
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {-0.85f, 0.85f})
            b.prismAlongZ({x, 1.05f, s * (halfLength + 0.15f)}, 0.16f, 0.3f, 6, rgb(0x8a8f96));
        b.box({0, 1.0f, s * (halfLength + 0.2f)}, {0.15f, 0.12f, 0.2f}, kUnderframe);
    }
}

}  // namespace

// Width and length follow the size, while heights are fixed numbers above the rail top. The
// caller's material is kept in `plain` and put back after each lamp or glass section, so the
// builder leaves as it came.
void locomotive(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {3.0f, 4.2f, 16.0f});
    Colour body = colourOr(p, rgb(0xc8372d));
    float hl = s.z / 2, hw = s.x / 2;
    Material plain = b.material();
    bogie(b, -hl + 3.2f);
    bogie(b, hl - 3.2f);
    b.box({0, 1.12f, 0}, {hw * 0.93f, 0.2f, hl - 0.1f}, kUnderframe);
    // Fuel tank between the bogies.
    b.prismAlongZ({0, 0.95f, 0}, 0.55f, s.z * 0.32f, 8, rgb(0x34373b));
    // Long hood, then the cab at the front, higher and wider.
    float cabStart = hl - 4.2f;
    // The hood runs from 0.1 m inside the rear end to `cabStart`. At the default 16 m, hl is 8 and
    // `cabStart` 3.8, giving a centre of -2.05 and a half length of 5.85. The half length is
    // positive only for lengths above 4.3 m.
    float hoodCentre = (cabStart + (-hl + 0.1f)) / 2, hoodHalf = (cabStart - (-hl + 0.1f)) / 2;
    b.taperedBox({0, 2.45f, hoodCentre}, {hw * 0.82f, 1.15f, hoodHalf}, 0.12f, body);
    b.taperedBox({0, 2.6f, cabStart + 2.1f}, {hw, 1.3f, 2.05f}, 0.08f, body);
    b.taperedBox({0, 4.05f, cabStart + 2.1f}, {hw * 0.94f, 0.16f, 2.0f}, 0.25f, kRoof);
    b.taperedBox({0, 3.68f, hoodCentre}, {hw * 0.76f, 0.09f, hoodHalf - 0.1f}, 0.3f, kRoof);
    // Cream band along the whole length.
    b.box({0, 1.75f, 0}, {hw * 0.98f, 0.12f, hl - 0.15f}, kCream);
    // Grilles and roof fans on the hood.
    for (float z = -hl + 2.0f; z < cabStart - 1.0f; z += 2.3f) {
        // Centred just outside the hood's half width of 0.82 hw, so the outer face stands clear of
        // the side wall. At the default length the loop places sets at z = -6, -3.7, -1.4 and 0.9.
        b.box({-hw * 0.83f, 2.5f, z}, {0.03f, 0.5f, 0.8f}, rgb(0x3b3e42));
        b.box({hw * 0.83f, 2.5f, z}, {0.03f, 0.5f, 0.8f}, rgb(0x3b3e42));
        b.prism({0, 3.76f, z}, 0.55f, 0.55f, 0.12f, 8, rgb(0x2e3135));
    }
    // Cab glass: front, sides; lit when the cabin lights are on.
    b.setMaterial(lampMaterial(kCabinLights));
    // Two front panes either side of a pillar, each with a streak of sky in it.
    for (float x : {-hw * 0.43f, hw * 0.43f}) {
        b.box({x, 3.15f, hl - 0.02f}, {hw * 0.38f, 0.45f, 0.04f}, kGlass);
        // The streak lies at hl + 0.03, 1 cm in front of the pane's face at hl + 0.02, so the two
        // do not fight for depth. It leaves the cabin light group, which is set again for the next
        // pane.
        b.setMaterial({0, 220, 0, 0});
        b.quadFacing({x - hw * 0.3f, 2.78f, hl + 0.03f}, {x - hw * 0.12f, 2.78f, hl + 0.03f},
                     {x + hw * 0.05f, 3.52f, hl + 0.03f}, {x - hw * 0.13f, 3.52f, hl + 0.03f},
                     {0, 0, 1}, rgb(0x5d7a93));
        b.setMaterial(lampMaterial(kCabinLights));
    }
    for (float x : {-hw - 0.01f, hw + 0.01f}) {
        b.box({x, 3.15f, cabStart + 2.6f}, {0.03f, 0.42f, 0.65f}, kGlass);
        b.box({x, 3.15f, cabStart + 1.1f}, {0.03f, 0.42f, 0.45f}, kGlass);
    }
    b.setMaterial(plain);
    // Nose with the headlights and a roof lamp.
    b.box({0, 1.75f, hl + 0.05f}, {hw * 0.9f, 0.35f, 0.12f}, rgb(0xe8c547));
    b.setMaterial(lampMaterial(kHeadlights, 30));
    for (float x : {-hw * 0.6f, hw * 0.6f})
        b.prismAlongZ({x, 2.05f, hl + 0.05f}, 0.17f, 0.12f, 8, kLampWhite);
    b.prismAlongZ({0, 3.85f, hl + 0.02f}, 0.15f, 0.1f, 8, kLampWhite);
    b.setMaterial(plain);
    // Red tail lamps at the back.
    b.setMaterial({160, 100, 0, 0});
    for (float x : {-hw * 0.6f, hw * 0.6f})
        b.box({x, 2.05f, -hl - 0.02f}, {0.12f, 0.12f, 0.03f}, rgb(0xd22f27));
    b.setMaterial(plain);
    // Handrails along the walkway.
    for (float x : {-hw * 0.96f, hw * 0.96f})
        b.box({x, 1.95f, hoodCentre}, {0.02f, 0.02f, hoodHalf}, rgb(0xe0e0e0));
    couplerEnds(b, hl);
}

// Layers are stacked outwards: the cream band stands 1 cm proud of the body, and the window boxes
// reach 5 cm past it, so each shows over the one beneath.
void coach(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {2.9f, 4.0f, 18.0f});
    Colour body = colourOr(p, rgb(0x2e7d74));
    float hl = s.z / 2, hw = s.x / 2;
    Material plain = b.material();
    bogie(b, -hl + 2.8f);
    bogie(b, hl - 2.8f);
    b.box({0, 1.12f, 0}, {hw * 0.92f, 0.18f, hl - 0.2f}, kUnderframe);
    b.taperedBox({0, 2.4f, 0}, {hw, 1.1f, hl - 0.15f}, 0.04f, body);
    b.box({0, 2.72f, 0}, {hw + 0.01f, 0.42f, hl - 0.3f}, kCream);
    b.taperedBox({0, 3.68f, 0}, {hw * 0.96f, 0.2f, hl - 0.2f}, 0.35f, kRoof);
    // Windows along both sides, doors near both ends.
    b.setMaterial(lampMaterial(kCabinLights));
    // Windows are spaced from the rear end. At the default 18 m they run from z = -5.8 to 5.6 in
    // steps of 1.9, seven a side, and stay clear of the doors centred at 7.7 m either way.
    for (float z = -hl + 3.2f; z <= hl - 3.0f; z += 1.9f)
        for (float x : {-hw - 0.02f, hw + 0.02f})
            b.box({x, 2.75f, z}, {0.03f, 0.32f, 0.72f}, kGlass);
    b.setMaterial(plain);
    for (float z : {-hl + 1.3f, hl - 1.3f})
        for (float x : {-hw - 0.02f, hw + 0.02f}) {
            b.box({x, 2.25f, z}, {0.03f, 0.95f, 0.55f}, body.scaled(0.7f));
            // Slightly thicker than the door panel at the same x, so the pane shows on its face.
            // It uses the plain material and not the cabin lights.
            b.box({x, 2.75f, z}, {0.04f, 0.28f, 0.3f}, kGlass);
        }
    // Gangway bellows between cars.
    for (float sz : {-1.0f, 1.0f})
        b.box({0, 2.4f, sz * (hl + 0.1f)}, {0.7f, 1.0f, 0.12f}, rgb(0x303236));
    couplerEnds(b, hl);
}

// Stands on y = 0: the wheels' radius equals the height of their centres. Wheel positions scale
// with the size, but wheel radius and heights do not.
void jeep(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {2.0f, 1.9f, 4.4f});
    Colour body = colourOr(p, rgb(0x5b6b3a));
    float hl = s.z / 2, hw = s.x / 2;
    for (float z : {-hl * 0.62f, hl * 0.62f})
        for (float x : {-hw * 0.85f, hw * 0.85f})
            b.prismAlongX({x, 0.42f, z}, 0.42f, 0.32f, 10, rgb(0x222222));
    b.box({0, 0.85f, 0}, {hw, 0.35f, hl}, body);
    b.taperedBox({0, 1.45f, -hl * 0.15f}, {hw * 0.95f, 0.3f, hl * 0.6f}, 0.1f, body.scaled(0.85f));
    // The windscreen sits at the front end of the upper body: -0.15 + 0.6 = 0.45 of the half
    // length.
    b.box({0, 1.5f, hl * 0.45f}, {hw * 0.9f, 0.28f, 0.04f}, kGlass);
    b.prismAlongX({0, 1.05f, -hl - 0.15f}, 0.38f, 0.25f, 10, rgb(0x222222));
    b.setMaterial({180, 120, 0, kHeadlights});
    for (float x : {-hw * 0.65f, hw * 0.65f})
        b.box({x, 0.95f, hl + 0.01f}, {0.14f, 0.1f, 0.02f}, kLampWhite);
    b.setMaterial({});
}

void car(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {1.8f, 1.5f, 4.2f});
    const Colour palette[] = {rgb(0xd94f3d), rgb(0x3d7dd9), rgb(0xf2c14e), rgb(0xe8e8e8),
                              rgb(0x4a9d5b)};
    // The same seed gives the same paint. The bound of 5 must match the number of palette entries,
    // and the draw is made even when the model names its own colour.
    Random r(static_cast<std::uint64_t>(p.seed) + 17);
    Colour body = colourOr(p, palette[r.below(5)]);
    float hl = s.z / 2, hw = s.x / 2;
    for (float z : {-hl * 0.6f, hl * 0.6f})
        for (float x : {-hw * 0.88f, hw * 0.88f})
            b.prismAlongX({x, 0.33f, z}, 0.33f, 0.24f, 10, rgb(0x1e1e1e));
    b.box({0, 0.65f, 0}, {hw, 0.3f, hl}, body);
    b.taperedBox({0, 1.18f, -hl * 0.1f}, {hw * 0.9f, 0.25f, hl * 0.52f}, 0.18f, body);
    b.setMaterial({0, 220, 0, 0});
    for (float x : {-hw * 0.9f - 0.01f, hw * 0.9f + 0.01f})
        b.box({x, 1.2f, -hl * 0.1f}, {0.02f, 0.16f, hl * 0.42f}, kGlass);
    // Placed where the cabin's base ends in front, at -0.1 + 0.52 = 0.42 of the half length.
    b.box({0, 1.2f, hl * 0.42f}, {hw * 0.75f, 0.16f, 0.02f}, kGlass);
    b.setMaterial({200, 100, 0, kHeadlights});
    for (float x : {-hw * 0.7f, hw * 0.7f})
        b.box({x, 0.75f, hl + 0.01f}, {0.15f, 0.07f, 0.02f}, kLampWhite);
    b.setMaterial({});
}

void boat(const ShapeParams& p, MeshBuilder& b) {
    Vec3 s = sizeOr(p, {3.2f, 3.0f, 10.0f});
    Colour hull = colourOr(p, rgb(0xf3f1ea));
    float hl = s.z / 2, hw = s.x / 2;
    // Hull: a box with a pointed bow.
    b.taperedBox({0, 0.35f, -hl * 0.2f}, {hw * 0.85f, 0.55f, hl * 0.8f}, -0.15f, hull);
    // The bow starts where the hull box ends, at -0.2 + 0.8 = 0.6 of the half length, and shares
    // its top (0.9) and bottom (-0.2) heights. Change these together or a step opens at the joint.
    Vec3 l{-hw, 0.9f, hl * 0.6f}, r{hw, 0.9f, hl * 0.6f}, tip{0, 1.0f, hl},
        keel{0, -0.2f, hl * 0.6f};
    // Corners run counterclockwise seen from outside, so the deck's normal points up and the two
    // flanks' normals point out to their own sides.
    b.triangle(l, tip, r, hull);
    b.triangle(l, keel, tip, hull.scaled(0.9f));
    b.triangle(r, tip, keel, hull.scaled(0.9f));
    // A painted band around y = 0, a little wider and longer than the hull box so that it shows
    // through its sides.
    b.box({0, -0.05f, -hl * 0.2f}, {hw * 0.86f, 0.12f, hl * 0.81f}, rgb(0x1f5f8b));
    b.box({0, 1.5f, -hl * 0.25f}, {hw * 0.6f, 0.6f, hl * 0.3f}, rgb(0xd9d4c7));
    b.box({0, 2.15f, -hl * 0.25f}, {hw * 0.68f, 0.06f, hl * 0.35f}, rgb(0xb23a2e));
    b.setMaterial({0, 220, 0, 0});
    // The cabin's front wall is at 0.05 of the half length; the extra centimetre brings the glass
    // out of it.
    b.box({0, 1.65f, -hl * 0.25f + hl * 0.3f + 0.01f}, {hw * 0.5f, 0.25f, 0.02f}, kGlass);
    b.setMaterial({});
}

}  // namespace ts::shapes
