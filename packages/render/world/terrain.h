#pragma once
// Terrain: rolling low-poly ground around a centre, in world coordinates,
// levelled to the track where the track runs (cuttings and embankments), cut
// into square chunks so that the renderer can skip chunks out of view, each
// in three levels of detail (every vertex, every second, every fourth).
#include <vector>

#include "packages/render/mesh/lod_mesh.h"
#include "packages/render/mesh/track_mesh.h"

namespace ts {

struct TerrainSpec {
    Vec3 centre;
    Vec3 size{1600, 28, 1600};  // x extent, height of the hills, z extent
    Colour base = rgb(0x6e9e48);
    bool sandy = false;  // desert palette: no rock-grey slopes, ripples of sand
    int seed = 0;
    float cell = 14;  // metres between vertices
};

std::vector<LodMeshData> buildTerrain(const TerrainSpec& terrain, const TrackProximity& track);

// The terrain's height at a world point (before levelling to the track).
float terrainHeight(const TerrainSpec& terrain, float x, float z);

}  // namespace ts
