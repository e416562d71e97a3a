// The digits shape, a number in seven-segment bars, and the board that
// carries one on both faces.
#include <gtest/gtest.h>

#include <cmath>

#include "packages/render/mesh/shapes.h"

namespace ts {
namespace {

MeshData build(const ShapeParams& p) {
    MeshData mesh;
    MeshBuilder b(mesh);
    buildShape(p, b);
    return mesh;
}

// The bars lit for a number, as boxes: each box adds the same vertices.
TEST(DigitsShape, LightsTheSegmentsOfEachDigit) {
    const std::size_t perBox = build({.shape = "box"}).vertices.size();
    ASSERT_GT(perBox, 0u);
    struct Case {
        int number;
        std::size_t bars;
    };
    for (const Case& c :
         {Case{45, 4 + 5}, Case{8, 7}, Case{1, 2}, Case{120, 2 + 5 + 6}, Case{0, 6}, Case{-3, 6}}) {
        EXPECT_EQ(build({.shape = "digits", .count = c.number}).vertices.size(), c.bars * perBox)
            << c.number;
    }
}

// The number fills its box (front towards +z, reading from there: the first
// digit at +x) and keeps to it, whatever its length.
TEST(DigitsShape, StandsInItsSizeAndReadsFromTheFront) {
    for (int number : {7, 45, 208}) {
        const MeshData mesh =
            build({.shape = "digits", .size = {1.4f, 1.1f, 0.04f}, .count = number});
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const Vertex& v : mesh.vertices) {
            x0 = std::min(x0, v.position[0]), x1 = std::max(x1, v.position[0]);
            y0 = std::min(y0, v.position[1]), y1 = std::max(y1, v.position[1]);
            z0 = std::min(z0, v.position[2]), z1 = std::max(z1, v.position[2]);
        }
        EXPECT_GE(x0, -0.7f - 1e-4f) << number;
        EXPECT_LE(x1, 0.7f + 1e-4f) << number;
        EXPECT_NEAR(x0, -x1, 1e-4f) << number << ": centred";
        EXPECT_NEAR(y0, 0, 1e-4f) << number;
        EXPECT_NEAR(y1, 1.1f, 1e-4f) << number;
        EXPECT_NEAR(z0, 0, 1e-4f) << number;
        EXPECT_NEAR(z1, 0.04f, 1e-4f) << number;
    }
    // "1" has bars on its right side only: seen from +z, the viewer's right is -x.
    const MeshData one = build({.shape = "digits", .size = {0.6f, 1, 0.04f}, .count = 1});
    for (const Vertex& v : one.vertices) EXPECT_LT(v.position[0], 0.0f);
    // "17": the "1" comes first, towards +x, the "7" beyond it towards -x.
    const MeshData seventeen = build({.shape = "digits", .count = 17});
    float mostX = -1e9f;
    for (const Vertex& v : seventeen.vertices) mostX = std::max(mostX, v.position[0]);
    EXPECT_GT(mostX, 0.0f);
}

// A board is a plain box without a number; with one, the number stands on
// both faces, each reading from its own side (its first digit on the
// viewer's left: -x seen from -z, +x seen from +z).
TEST(DigitsShape, BoardsCarryTheirNumberOnBothFaces) {
    const Vec3 size{1.8f, 1.8f, 0.15f};
    const std::size_t perBox = build({.shape = "box"}).vertices.size();
    EXPECT_EQ(build({.shape = "board", .size = size}).vertices.size(), perBox);
    const MeshData one = build({.shape = "board", .size = size, .count = 1});
    ASSERT_EQ(one.vertices.size(), (1 + 2 * 2) * perBox);
    int front = 0, back = 0;
    for (std::size_t i = perBox; i < one.vertices.size(); ++i) {
        const Vertex& v = one.vertices[i];
        EXPECT_GT(v.position[1], 0.3f);
        EXPECT_LT(v.position[1], 1.5f);
        if (v.position[2] >= size.z / 2 - 1e-4f) {
            ++front;
            EXPECT_LT(v.position[0], 0.0f) << "a 1 on the viewer's right, seen from +z";
        } else {
            ++back;
            EXPECT_LE(v.position[2], -size.z / 2 + 1e-4f);
            EXPECT_GT(v.position[0], 0.0f) << "a 1 on the viewer's right, seen from -z";
        }
    }
    EXPECT_EQ(front, back);
}

}  // namespace
}  // namespace ts
