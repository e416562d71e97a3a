#pragma once
// Fire and smoke: soft round particles facing the eye (flames and puffs) that
// rise, grow and fade on a loop, laid out afresh every frame from the game
// time. Smoke is drawn blended, fire added on top.
#include <vector>

#include "packages/render/mesh/mesh_data.h"

namespace ts {

struct EffectSource {
    bool fire = true;  // false: smoke only
    Vec3 position;
    float size = 3;  // metres across the base
    int seed = 0;
};

void buildEffects(const std::vector<EffectSource>& sources, Vec3 eye, float time, MeshData& smoke,
                  MeshData& fire);

}  // namespace ts
