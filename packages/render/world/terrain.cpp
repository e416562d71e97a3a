/*
 * Builds hilly ground as a grid of heights and cuts it into chunks of triangles at three levels of
 * detail. terrainHeight() adds up octaves of valueNoise(), which blends hash2() values at
 * whole-number points. buildTerrain() samples it once per grid vertex, pulls the result towards
 * the track bed and makes every chunk and level from that one array, so chunks of the same level
 * meet exactly at their borders.
 */
#include "packages/render/world/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ts {

namespace {

// Keeps no state, so a point gets the same value whatever the order of calls. The mixing is done
// unsigned, where overflow wraps, and the low 24 bits are used because a float holds them exactly.
float hash2(int x, int z, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Uses floor because a plain cast rounds towards zero and would merge the cells on both sides of
// the origin. The eased weights are flat at both ends, so cells join without a crease.
float valueNoise(float x, float z, int seed) {
    int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(xi), fz = z - static_cast<float>(zi);
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = hash2(xi, zi, seed), b = hash2(xi + 1, zi, seed);
    float c = hash2(xi, zi + 1, seed), d = hash2(xi + 1, zi + 1, seed);
    return (a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz;
}

// The edges may be given in falling order to get a falling curve: smooth(0.82, 0.62, 0.72) has t =
// 0.5 and returns 0.5, while an x of 0.82 or more returns 0. They must differ, as their difference
// is the divisor.
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

float terrainHeight(const TerrainSpec& terrain, float x, float z) {
    float h = 0, amp = 1, freq = 1.0f / 220, total = 0;
    for (int o = 0; o < 4; ++o) {
        h += amp * valueNoise(x * freq, z * freq, terrain.seed + o * 17);
        total += amp;
        amp *= 0.45f;
        freq *= 2.1f;
    }
    // The weights sum to 1 + 0.45 + 0.2025 + 0.0911, about 1.744; dividing by that undoes their
    // growth.
    h = h / total;  // 0..1
    // With a height of 28 the ground runs from 9.8 below the centre to 18.2 above it.
    return (h - 0.35f) * terrain.size.y + terrain.centre.y;
}

std::vector<LodMeshData> buildTerrain(const TerrainSpec& terrain, const TrackProximity& track) {
    // The cast drops a part cell: 1600 / 14 gives 114 cells, which span 1596.
    const int cellsX = std::max(2, static_cast<int>(terrain.size.x / terrain.cell));
    const int cellsZ = std::max(2, static_cast<int>(terrain.size.z / terrain.cell));
    const float x0 = terrain.centre.x - terrain.size.x / 2,
                z0 = terrain.centre.z - terrain.size.z / 2;
    // Heights on the grid, levelled towards the track bed near the line.
    std::vector<float> height(static_cast<std::size_t>((cellsX + 1) * (cellsZ + 1)));
    auto idx = [&](int i, int k) { return static_cast<std::size_t>(k * (cellsX + 1) + i); };
    for (int k = 0; k <= cellsZ; ++k)
        for (int i = 0; i <= cellsX; ++i) {
            float x = x0 + i * terrain.cell, z = z0 + k * terrain.cell;
            float h = terrainHeight(terrain, x, z);
            if (!track.empty()) {
                float bed = 0;
                float d = track.distance({x, 0, z}, 60, &bed);
                // Up to 5 from the line the ground lies 0.9 under the bed, from 55 it keeps its
                // own height; at 30 it is halfway.
                if (d < 60) h = bed - 0.9f + (h - (bed - 0.9f)) * smooth(5, 55, d);
            }
            height[idx(i, k)] = h;
        }
    // Chunks of 16 x 16 cells; the coarser levels take every second and
    // every fourth vertex, with skirts hanging from their edges so that no
    // gap opens against a finer neighbour.
    const int chunk = 16;
    auto cornerAt = [&](int i, int k) {
        return Vec3{x0 + static_cast<float>(i) * terrain.cell, height[idx(i, k)],
                    z0 + static_cast<float>(k) * terrain.cell};
    };
    auto faceColour = [&](Vec3 a, Vec3 n, int i, int k, int t) {
        // Counting i * 2 + t gives the two triangles of a cell their own shade, between 0.94 and
        // 1.04 of the base.
        float v = hash2(i * 2 + t, k, terrain.seed + 5);
        Colour c = terrain.base.scaled(0.94f + 0.1f * v);
        if (!terrain.sandy) {
            float steep = smooth(0.82f, 0.62f, n.y);
            c = c.mixed(rgb(0x8a8577), steep * 0.85f);
            float lowland = smooth(terrain.centre.y + 2, terrain.centre.y - 6, a.y);
            c = c.mixed(rgb(0x7fa84e), lowland * 0.3f);
        } else {
            c = c.mixed(rgb(0xc99a66), smooth(0.9f, 0.7f, n.y) * 0.6f);
        }
        return c;
    };
    std::vector<LodMeshData> chunks;
    for (int ck = 0; ck < cellsZ; ck += chunk)
        for (int ci = 0; ci < cellsX; ci += chunk) {
            LodMeshData& lod = chunks.emplace_back();
            // Chunks are large: the coarser levels take over sooner than the track's.
            lod.switchAt = {60, 300};
            lod.levels.resize(3);
            const int ce = std::min(cellsX, ci + chunk), ke = std::min(cellsZ, ck + chunk);
            for (int level = 0; level < 3; ++level) {
                const int step = 1 << level;
                MeshBuilder b(lod.levels[static_cast<std::size_t>(level)]);
                for (int k = ck; k < ke; k += step)
                    for (int i = ci; i < ce; i += step) {
                        // The last cells shrink to fit: with 114 cells, the chunk from 112 has a
                        // single column 2 wide at step 4.
                        int i1 = std::min(ce, i + step), k1 = std::min(ke, k + step);
                        Vec3 p00 = cornerAt(i, k), p10 = cornerAt(i1, k), p01 = cornerAt(i, k1),
                             p11 = cornerAt(i1, k1);
                        // Alternate the diagonal so that the facets do not line up.
                        bool flip = (((i + k) / step) & 1) != 0;
                        Vec3 tris[2][3] = {{p00, p01, p11}, {p00, p11, p10}};
                        if (flip) {
                            tris[0][0] = p00, tris[0][1] = p01, tris[0][2] = p10;
                            tris[1][0] = p10, tris[1][1] = p01, tris[1][2] = p11;
                        }
                        for (int t = 0; t < 2; ++t) {
                            Vec3 a = tris[t][0], c1 = tris[t][1], c2 = tris[t][2];
                            Vec3 n = cross(c1 - a, c2 - a).normalized();
                            // Swapping the corners reverses the winding, so the normal is turned
                            // with it. faceColour() would take a downward normal for a steep
                            // slope.
                            if (n.y < 0) std::swap(c1, c2), n = -n;
                            b.triangleFacing(a, c1, c2, {0, 1, 0}, faceColour(a, n, i, k, t));
                        }
                    }
                // The finest level needs no skirt: where it meets a coarser chunk, that chunk's
                // skirt covers the gap.
                if (level == 0) continue;
                // Skirts along the four edges of the chunk.
                const float drop = std::max(4.0f, terrain.size.y * 0.3f);
                auto skirt = [&](int ia, int ka, int ib, int kb, Vec3 outward) {
                    Vec3 a = cornerAt(ia, ka), c = cornerAt(ib, kb);
                    Vec3 below{0, drop, 0};
                    b.quadFacing(a, c, c - below, a - below, outward,
                                 faceColour(a, {0, 1, 0}, ia, ka, 0).scaled(0.9f));
                };
                for (int i = ci; i < ce; i += step) {
                    int i1 = std::min(ce, i + step);
                    skirt(i, ck, i1, ck, {0, 0, -1});
                    skirt(i, ke, i1, ke, {0, 0, 1});
                }
                for (int k = ck; k < ke; k += step) {
                    int k1 = std::min(ke, k + step);
                    skirt(ci, k, ci, k1, {-1, 0, 0});
                    skirt(ce, k, ce, k1, {1, 0, 0});
                }
            }
        }
    return chunks;
}

}  // namespace ts
