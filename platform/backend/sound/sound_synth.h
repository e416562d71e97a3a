#pragma once
// The game's sounds, synthesised at start-up (no recorded assets): engine hum,
// horn, bell, brakes, departure whistle, crowd, tunnel rumble, level-crossing
// bells, button click, locked-button knock, wind, birds, crash and a light
// music loop. Mono, float samples.
#include <string>
#include <string_view>
#include <vector>

namespace ts {

struct Clip {
    std::vector<float> samples;
    bool seamless = false;  // made to loop without a click
};

// The sound kinds, in a fixed order.
const std::vector<std::string>& soundKinds();

// Synthesises one kind ("engine", "horn", ...) at `rate` samples per second;
// empty for an unknown kind.
Clip synthesise(std::string_view kind, int rate);

// The kind a content clip name stands for, by keywords in it, any case
// ("EngineLoop" -> "engine", "croudsound" -> "crowd"); empty when none fits.
std::string soundKindFor(std::string_view clipName);

}  // namespace ts
