/*
 * Bakes a square greyscale texture of value noise that repeats in both directions.
 * buildCloudTexture() samples each texel's centre in three layers of tiledNoise(), which blends
 * the four lattice() values around a point. The lattice wraps its coordinates at the period, and
 * this makes opposite edges meet.
 */
#include "packages/render/world/cloud_texture.h"

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

float lattice(int x, int z, int period, int seed) {
    // The second modulo is for negative cells: with period 8, -1 % 8 is -1, and adding 8 gives 7.
    x = ((x % period) + period) % period;
    z = ((z % period) + period) % period;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise with `period` cells across the tile.
float tiledNoise(float u, float v, int period, int seed) {
    float x = u * static_cast<float>(period), z = v * static_cast<float>(period);
    int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(xi), fz = z - static_cast<float>(zi);
    // Easing the weights makes the slope zero at cell borders, so no creases show there.
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = lattice(xi, zi, period, seed), b = lattice(xi + 1, zi, period, seed);
    float c = lattice(xi, zi + 1, period, seed), d = lattice(xi + 1, zi + 1, period, seed);
    return (a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz;
}

}  // namespace

CloudTexels buildCloudTexture(int size, int seed) {
    CloudTexels top;
    top.size = size;
    top.texels.resize(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // The weights add up to 1, which keeps c in 0..1 apart from rounding.
            float c = tiledNoise(u, v, 8, seed) * 0.6f + tiledNoise(u, v, 16, seed + 7) * 0.3f +
                      tiledNoise(u, v, 32, seed + 13) * 0.1f;
            top.texels[static_cast<std::size_t>(y * size + x)] =
                static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return top;
}

}  // namespace ts
