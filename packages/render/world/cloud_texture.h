#pragma once
// The sky's cloud pattern as a tiling greyscale texture: value noise in three
// octaves, baked once so that the sky shader reads one texel per pixel
// instead of evaluating the noise. It has no mipmaps: the sky magnifies it
// almost everywhere, and where it is minified (near the horizon) the clouds
// fade out, so one bilinear fetch looks the same as a trilinear one and costs
// the software rasteriser much less.
#include <cstdint>
#include <vector>

namespace ts {

struct CloudTexels {
    int size = 0;  // width and height in texels
    std::vector<std::uint8_t> texels;
};

// `size` x `size` texels. One period of the pattern's
// coarsest octave spans size / 8 texels, so that the texture repeats
// seamlessly.
CloudTexels buildCloudTexture(int size, int seed);

}  // namespace ts
