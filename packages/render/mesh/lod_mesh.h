#pragma once
// Static meshes in three levels of detail: the full mesh up close and coarser
// ones further away, so that distant track and terrain cost few triangles.
// The level drawn follows the distance from the eye to the mesh's bounding
// sphere (the full mesh's sphere for every level).
#include <array>

#include "packages/render/mesh/mesh_data.h"

namespace ts {

struct LodMeshData {
    std::array<MeshData, 3> levels;  // nearest first
    // The distances (metres) from which levels 1 and 2 are drawn.
    std::array<float, 2> switchAt{150, 600};
};

// The level for a mesh whose bounding sphere is `distance` metres away.
inline int lodLevel(float distance, const std::array<float, 2>& switchAt) {
    return distance >= switchAt[1] ? 2 : distance >= switchAt[0] ? 1 : 0;
}

}  // namespace ts
