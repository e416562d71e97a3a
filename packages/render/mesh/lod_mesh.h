#pragma once
// Static meshes in levels of detail: the full mesh up close and coarser ones
// further away, so that distant track and terrain cost few triangles. The
// level drawn follows the distance from the eye to the mesh's bounding
// sphere (the full mesh's sphere for every level).
#include <cstddef>
#include <vector>

#include "packages/render/mesh/mesh_data.h"

namespace ts {

struct LodMeshData {
    std::vector<MeshData> levels;  // nearest first
    // The distance (metres) from which each level after the first is drawn.
    std::vector<float> switchAt;
};

// The level for a mesh whose bounding sphere is `distance` metres away.
inline std::size_t lodLevel(float distance, const std::vector<float>& switchAt) {
    std::size_t level = 0;
    while (level < switchAt.size() && distance >= switchAt[level]) ++level;
    return level;
}

}  // namespace ts
