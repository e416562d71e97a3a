#include <algorithm>
#include <cstdint>
#include <string>

#include "packages/render/mesh/shapes.h"

namespace ts::shapes {

namespace {

// The seven segments of a digit, bit 0 to 6: top, upper right, lower right,
// bottom, lower left, upper left, middle.
constexpr std::uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// `number` in bars standing in the box of `size` whose foot centre is `at`:
// its digits side by side, in bars as thick as a seventh of their height, a
// fifth of a digit apart, read from +z (`fromFront`, the digits running
// towards -x) or from -z.
void numberBars(MeshBuilder& b, int number, Vec3 size, Vec3 at, bool fromFront, Colour c) {
    const std::string text = std::to_string(std::max(number, 0));
    const float n = static_cast<float>(text.size());
    const float w = std::min(size.x / (n + (n - 1) * 0.2f), size.y * 0.6f), h = size.y;
    const float t = h / 7, gap = w * 0.2f, d = size.z / 2;
    const float flip = fromFront ? -1.0f : 1.0f;
    float x = -(n * w + (n - 1) * gap) / 2;
    auto bar = [&](float cx, float cy, float hx, float hy) {
        b.box({at.x + flip * cx, at.y + cy, at.z + d}, {hx, hy, d}, c);
    };
    for (char ch : text) {
        const unsigned on = kSegments[ch - '0'];
        const float cx = x + w / 2, side = w / 2 - t / 2;
        if (on & 1u) bar(cx, h - t / 2, w / 2, t / 2);          // top
        if (on & 64u) bar(cx, h / 2, w / 2, t / 2);             // middle
        if (on & 8u) bar(cx, t / 2, w / 2, t / 2);              // bottom
        if (on & 2u) bar(cx + side, h * 0.75f, t / 2, h / 4);   // upper right
        if (on & 4u) bar(cx + side, h * 0.25f, t / 2, h / 4);   // lower right
        if (on & 16u) bar(cx - side, h * 0.25f, t / 2, h / 4);  // lower left
        if (on & 32u) bar(cx - side, h * 0.75f, t / 2, h / 4);  // upper left
        x += w + gap;
    }
}

}  // namespace

void digits(const ShapeParams& p, MeshBuilder& b) {
    const Vec3 s = sizeOr(p, {1.2f, 1.0f, 0.04f});
    numberBars(b, p.count, s, {0, 0, 0}, true, colourOr(p, rgb(0x1b1b1b)));
}

void board(const ShapeParams& p, MeshBuilder& b) {
    const Vec3 s = sizeOr(p, {1.8f, 1.8f, 0.15f});
    b.box({0, s.y / 2, 0}, s * 0.5f, colourOr(p, rgb(0xffd23c)));
    if (p.count <= 0) return;
    // The number on both faces, each read from its own side.
    const Vec3 number{s.x * 0.78f, s.y * 0.6f, 0.03f};
    const float y = (s.y - number.y) / 2;
    const Colour ink = rgb(0x1b1b1b);
    numberBars(b, p.count, number, {0, y, s.z / 2}, true, ink);
    numberBars(b, p.count, number, {0, y, -s.z / 2 - number.z}, false, ink);
}

}  // namespace ts::shapes
