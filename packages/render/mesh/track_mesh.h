#pragma once
// The track of a network as meshes: ballast bed, sleepers and two rails along
// every piece (banking included), cut into chunks of about `chunkLength`
// metres so that chunks outside the view can be skipped. The rail top is at
// the track's own height, where the rail package places the cars.
//
// Each chunk comes in four levels of detail (lod_mesh.h): every sleeper and
// rail face up close; from 80 m the sleepers' tops and the rails without
// their foot; from 190 m rail heads over a sleeper-coloured band in 6 m
// steps; from 640 m the ballast bed alone in 16 m steps. A level is chosen
// by the chunk's nearest point, so a chunk's far end keeps the finer level
// up to a chunk's length further: chunks of 40 m keep that overlap short
// (the sleepers' sides, which make the line look dark along the view, end
// 80 to 120 m away).
#include <vector>

#include "packages/render/mesh/lod_mesh.h"

namespace ts {

class TrackNetwork;

std::vector<LodMeshData> buildTrackMeshes(const TrackNetwork& network, float chunkLength = 40);

// Nearest-track queries on the ground plane, from samples every few metres of
// every piece of some networks (terrain levelling, keeping trees off the line).
class TrackProximity {
  public:
    void add(const TrackNetwork& network);
    bool empty() const { return cells_.empty(); }
    // Horizontal distance to the nearest sample within `reach` metres (or
    // `reach` when none is that close), and that sample's height.
    float distance(Vec3 p, float reach, float* height = nullptr) const;

  private:
    static long long key(int cx, int cz) {
        return (static_cast<long long>(cx) << 32) ^ (cz & 0xffffffffll);
    }
    static constexpr float kCell = 16;
    std::vector<std::pair<long long, std::vector<Vec3>>> cells_;  // sorted by key
    std::vector<std::pair<long long, Vec3>> pending_;
    void finish();
};

}  // namespace ts
