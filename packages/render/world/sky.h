#pragma once
// The light of a scene, from its sky material: sky gradient, sun, ambient
// light and fog. A material whose name contains "desert" (any case) gets the
// warm desert sky; every other name, or none, the normal clear sky.
#include <string_view>

#include "packages/render/mesh/colour.h"
#include "platform/math/vec3.h"

namespace ts {

struct SkyLight {
    Colour zenith, horizon, ground;  // sky gradient, and the haze below the horizon
    Colour sun, sunGlow;             // sunlight, and the glow around the sun in the fog
    Colour skyAmbient, groundAmbient;
    Colour cloud;
    Vec3 sunDirection;  // towards the sun
    float sunStrength = 1;
    float fogDensity = 0.0015f;  // per metre
    float cloudCover = 0.5f;     // 0..1
};

SkyLight skyFor(std::string_view material);

}  // namespace ts
