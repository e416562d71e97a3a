#pragma once
// The engine's clocks, as the steps of one frame see them.
#include <cstdint>

namespace ts {

struct FrameClock {
    std::int64_t frame = 0;    // frames run since the engine started
    double scaledTime = 0;     // seconds of scaled time since the engine started
    double realTime = 0;       // seconds of real time since the engine started
    double frameTime = 0;      // scaled seconds of this frame (the fixed step inside physics steps)
    double realFrameTime = 0;  // real seconds of this frame
    double timeScale = 1;      // the global time scale
    double fixedStep = 0.02;   // scaled seconds of one physics step (a setting)
    // While paused, scaled time stands still whatever the time scale: no physics
    // steps, no scaled waits or delayed calls fall due, frameTime is 0. Real
    // time, frame steps and real-time waits go on (the interface still works).
    bool paused = false;
};

// Tolerance for "a wait has elapsed": frame times are sums of binary fractions,
// so 3.3 s of 1/60 s frames may add up to a hair less than 3.3.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace ts
