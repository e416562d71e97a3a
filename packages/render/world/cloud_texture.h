#pragma once
// The sky's cloud pattern as a tiling greyscale texture: value noise in three
// octaves, baked once so that the sky shader reads one texel per pixel
// instead of evaluating the noise. Comes with its mipmap chain.
#include <cstdint>
#include <vector>

namespace ts {

struct CloudLevel {
    int size = 0;  // width and height in texels
    std::vector<std::uint8_t> texels;
};

// Levels from `size` x `size` (a power of two) down to 1 x 1. One period of
// the pattern's coarsest octave spans size / 8 texels, so that the texture
// repeats seamlessly.
std::vector<CloudLevel> buildCloudTexture(int size, int seed);

}  // namespace ts
