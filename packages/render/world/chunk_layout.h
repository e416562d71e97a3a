#pragma once
// Static world-space chunks in levels of detail (the track of a rail network,
// a terrain) kept in one mesh: level by level, and within a level chunk after
// chunk in their order. Each chunk is still culled and given its level on its
// own, but the visible chunks that lie next to each other in that order and
// share a level are one range of indices, drawn in one call.
#include <cstdint>
#include <vector>

#include "packages/render/mesh/lod_mesh.h"
#include "packages/render/world/frustum.h"

namespace ts {

// A range of the set's indices to draw, and the squared distance from the
// eye of its nearest chunk's centre (to draw nearest first).
struct ChunkRun {
    std::uint32_t first = 0, count = 0;
    float distanceSquared = 0;
};

class ChunkLayout {
  public:
    // Chunks whose full level is empty are left out. `merged` receives every
    // level of every chunk, as laid out above.
    ChunkLayout(const std::vector<LodMeshData>& chunks, MeshData& merged);

    // The ranges to draw from `eye` in that view, replacing `runs`; adds the
    // chunks outside the view to `skipped`.
    void select(Vec3 eye, const Frustum& frustum, std::vector<ChunkRun>& runs, int& skipped) const;
    std::size_t chunkCount() const { return chunks_.size(); }

  private:
    struct Range {
        std::uint32_t first = 0, count = 0;
    };
    struct Chunk {
        Vec3 centre;  // the full level's bounding sphere, for every level
        float radius = 0;
        std::vector<float> switchAt;
        std::vector<Range> levels;
    };
    std::vector<Chunk> chunks_;
    std::size_t levelCount_ = 0;
    // Per level, the run being extended while select() walks the chunks.
    mutable std::vector<int> open_;
};

}  // namespace ts
