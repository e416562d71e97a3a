#include "packages/render/mesh/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ts {
namespace {

TEST(MeshData, LongestEdgeIsOfTheTrianglesNotTheBounds) {
    MeshData empty;
    EXPECT_EQ(empty.longestEdge(), 0);

    // Two small triangles far apart: the mesh is large, its faces are not.
    MeshData apart;
    MeshBuilder a(apart);
    a.triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, rgb(0x808080));
    a.triangle({100, 0, 0}, {100, 2, 0}, {101, 0, 0}, rgb(0x808080));
    EXPECT_NEAR(apart.longestEdge(), std::sqrt(5.0f), 1e-4f);

    // A long quad of shared corners: its diagonal.
    MeshData strip;
    MeshBuilder s(strip);
    s.quad({0, 0, 0}, {0, 0, 30}, {2, 0, 30}, {2, 0, 0}, rgb(0x808080));
    EXPECT_NEAR(strip.longestEdge(), std::sqrt(904.0f), 1e-3f);
}

}  // namespace
}  // namespace ts
