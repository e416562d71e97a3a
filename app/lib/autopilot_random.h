#pragma once
// The autopilot's dice: a small seeded generator (splitmix64) that gives the
// same draws for the same seed on every machine and standard library.
#include <cstdint>

namespace ts {

class AutopilotRandom {
  public:
    explicit AutopilotRandom(std::uint64_t seed) : state_(seed) {}

    // A number in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // A number in [low, high).
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // True with probability p.
    bool chance(double p) { return uniform() < p; }

  private:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

}  // namespace ts
