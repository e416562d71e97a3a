/*
 * Maps a sky material's name to a fixed set of colours, sun direction, fog and cloud values. The
 * name is put in lower case and searched for one word; both branches set every field, so the
 * defaults of SkyLight never show through.
 */
#include "packages/render/world/sky.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ts {

SkyLight skyFor(std::string_view material) {
    std::string lower(material);
    // The unsigned parameter keeps bytes above 127 from reaching tolower as negative numbers,
    // which it does not accept.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SkyLight s;
    if (lower.find("desert") != std::string::npos) {
        s.zenith = rgb(0x4f86c6);
        s.horizon = rgb(0xf2d9ad);
        s.ground = rgb(0xe9cf9f);
        s.sun = rgb(0xfff0d0);
        s.sunGlow = rgb(0xffd58a);
        s.skyAmbient = rgb(0x8fa9c9);
        s.groundAmbient = rgb(0xa58a5f);
        s.cloud = rgb(0xfbf3e4);
        // The components give a direction only; normalising takes their length from about 0.994 to
        // 1.
        s.sunDirection = Vec3{-0.35f, 0.75f, 0.55f}.normalized();
        s.sunStrength = 1.15f;
        s.fogDensity = 0.0016f;
        s.cloudCover = 0.25f;
    } else {
        s.zenith = rgb(0x3b7dd8);
        s.horizon = rgb(0xc4def2);
        s.ground = rgb(0x8c9f86);
        s.sun = rgb(0xfff3dc);
        s.sunGlow = rgb(0xffe2b0);
        s.skyAmbient = rgb(0x8db4e2);
        s.groundAmbient = rgb(0x76845a);
        s.cloud = rgb(0xffffff);
        s.sunDirection = Vec3{-0.45f, 0.62f, 0.64f}.normalized();
        s.sunStrength = 1.0f;
        s.fogDensity = 0.0013f;
        s.cloudCover = 0.5f;
    }
    return s;
}

}  // namespace ts
