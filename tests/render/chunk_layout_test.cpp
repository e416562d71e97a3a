#include "packages/render/world/chunk_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace ts {
namespace {

// A chunk of `near` triangles up close and `far` from 25 m, around (0, 0, z).
LodMeshData chunkAt(float z, int near, int far) {
    LodMeshData chunk;
    chunk.switchAt = {25};
    chunk.levels.resize(2);
    for (int level = 0; level < 2; ++level) {
        MeshBuilder b(chunk.levels[static_cast<std::size_t>(level)]);
        for (int t = 0; t < (level == 0 ? near : far); ++t)
            b.triangle({-1, 0, z - 1}, {0, 1, z}, {1, 0, z + 1}, rgb(0x808080));
    }
    return chunk;
}

// The z of the chunks whose vertices a run's indices use (chunks lie 10 m apart).
std::set<int> chunksOf(const MeshData& merged, const ChunkRun& run) {
    std::set<int> zs;
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
        zs.insert(static_cast<int>(
            std::lround(merged.vertices[merged.indices[i]].position[2] / 10) * 10));
    return zs;
}

TEST(ChunkLayout, VisibleNeighboursAtOneLevelShareADrawCall) {
    // In order: two near chunks, one behind the eye, a third near one, two
    // far ones; and one whose full level is empty (left out).
    std::vector<LodMeshData> chunks = {chunkAt(0, 2, 1),  chunkAt(10, 2, 1), chunkAt(-50, 2, 1),
                                       chunkAt(20, 2, 1), chunkAt(70, 0, 0), chunkAt(30, 2, 1),
                                       chunkAt(40, 2, 1)};
    MeshData merged;
    ChunkLayout layout(chunks, merged);
    EXPECT_EQ(layout.chunkCount(), 6u);

    Vec3 eye{0, 1, -5};
    Frustum frustum(Mat4::perspective(60, 16.0f / 9, 0.3f, 500) * Mat4::view(eye, Quat{}));
    std::vector<ChunkRun> runs;
    int skipped = 0;
    layout.select(eye, frustum, runs, skipped);

    EXPECT_EQ(skipped, 1);
    ASSERT_EQ(runs.size(), 3u);
    // The chunk behind the eye splits the near ones; the far ones are one run.
    EXPECT_EQ(chunksOf(merged, runs[0]), (std::set<int>{0, 10}));
    EXPECT_EQ(runs[0].count, 12u);
    EXPECT_FLOAT_EQ(runs[0].distanceSquared, 0.25f + 25);  // to the centre (0, 0.5, 0)
    EXPECT_EQ(chunksOf(merged, runs[1]), (std::set<int>{20}));
    EXPECT_EQ(chunksOf(merged, runs[2]), (std::set<int>{30, 40}));
    EXPECT_EQ(runs[2].count, 6u);

    // From further back every chunk in view is far: one run, and the next
    // selection replaces the last one's runs.
    Vec3 back{0, 1, -40};
    Frustum wide(Mat4::perspective(60, 16.0f / 9, 0.3f, 500) * Mat4::view(back, Quat{}));
    skipped = 0;
    layout.select(back, wide, runs, skipped);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(chunksOf(merged, runs[0]), (std::set<int>{0, 10}));
    EXPECT_EQ(chunksOf(merged, runs[1]), (std::set<int>{20, 30, 40}));
    EXPECT_EQ(skipped, 1);
}

}  // namespace
}  // namespace ts
