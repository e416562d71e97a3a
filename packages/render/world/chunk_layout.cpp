/*
 * Packs chunk meshes into one index list sorted by level first, so that neighbours at the same
 * level can be drawn as one range. The constructor records where each chunk's levels landed;
 * select() then picks a level per chunk from the eye's distance, culls the chunk and extends that
 * level's open run when the indices adjoin. The open runs live in a mutable member, so calls of
 * select() on one layout must not overlap.
 */
#include "packages/render/world/chunk_layout.h"

#include <algorithm>

namespace ts {

ChunkLayout::ChunkLayout(const std::vector<LodMeshData>& chunks, MeshData& merged) {
    for (const LodMeshData& data : chunks) {
        // The loops below repeat this test. They must pass over the same chunks, or c would pair
        // data with the wrong entry of chunks_.
        if (data.levels.empty() || data.levels[0].empty()) continue;
        Chunk& chunk = chunks_.emplace_back();
        data.levels[0].bounds(chunk.centre, chunk.radius);
        chunk.switchAt = data.switchAt;
        chunk.levels.resize(data.levels.size());
        levelCount_ = std::max(levelCount_, data.levels.size());
    }
    std::size_t vertices = 0, indices = 0;
    for (const LodMeshData& data : chunks)
        if (!data.levels.empty() && !data.levels[0].empty())
            for (const MeshData& level : data.levels) {
                vertices += level.vertices.size();
                indices += level.indices.size();
            }
    merged.vertices.reserve(merged.vertices.size() + vertices);
    merged.indices.reserve(merged.indices.size() + indices);
    for (std::size_t level = 0; level < levelCount_; ++level) {
        std::size_t c = 0;
        for (const LodMeshData& data : chunks) {
            if (data.levels.empty() || data.levels[0].empty()) continue;
            Chunk& chunk = chunks_[c++];
            // Checked after c has moved on, so that a chunk with fewer levels still takes its
            // turn.
            if (level >= data.levels.size()) continue;
            auto first = static_cast<std::uint32_t>(merged.indices.size());
            merged.append(data.levels[level]);
            chunk.levels[level] = {first,
                                   static_cast<std::uint32_t>(merged.indices.size()) - first};
        }
    }
    open_.assign(levelCount_, -1);
}

void ChunkLayout::select(Vec3 eye, const Frustum& frustum, std::vector<ChunkRun>& runs,
                         int& skipped) const {
    runs.clear();
    std::fill(open_.begin(), open_.end(), -1);
    for (const Chunk& chunk : chunks_) {
        // Every level is measured by the full mesh's sphere, so that the
        // choice does not flip between levels of slightly different bounds.
        Vec3 toCentre = chunk.centre - eye;
        float distance = std::max(0.0f, toCentre.length() - chunk.radius);
        std::size_t level = std::min(lodLevel(distance, chunk.switchAt), chunk.levels.size() - 1);
        const Range& range = chunk.levels[level];
        if (range.count == 0) continue;
        if (!frustum.sphereVisible(chunk.centre, chunk.radius)) {
            ++skipped;
            continue;
        }
        float d2 = toCentre.lengthSquared();
        int& open = open_[level];
        if (open >= 0) {
            ChunkRun& run = runs[static_cast<std::size_t>(open)];
            // Ranges {0, 30} and {30, 12} become the run {0, 42}; a culled chunk between two
            // others leaves a gap and starts a new run.
            if (run.first + run.count == range.first) {
                run.count += range.count;
                run.distanceSquared = std::min(run.distanceSquared, d2);
                continue;
            }
        }
        open = static_cast<int>(runs.size());
        runs.push_back({range.first, range.count, d2});
    }
}

}  // namespace ts
