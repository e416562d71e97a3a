#pragma once
// A generated level-like scene for the frame benchmarks: three trains on a
// straight route, trigger volumes, scenery and timetable sequences along the
// route in proportion to its length, and a driving UI model, blinking lamps
// and a following camera that do not grow with it.
#include <cstddef>

#include "bench/plain_loop.h"

namespace ts {
class Scene;
}

namespace ts::bench {

// Route length of scale 1, metres (a shipped route is a few kilometres).
inline constexpr float kBaseRouteMetres = 2000;

struct GeneratedLevelSize {
    std::size_t volumes = 0;
    std::size_t objects = 0;
};

// Fills `scene` with the level on a route `scale` times kBaseRouteMetres long.
GeneratedLevelSize buildGeneratedLevel(Scene& scene, int scale);

// The plain frame with as many frame, physics and late steps and waiting
// sequences as `scene` has now (components enabled in the hierarchy).
PlainFrame::Counts countSteps(Scene& scene);

}  // namespace ts::bench
