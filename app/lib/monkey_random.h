#pragma once
// The monkey's dice: a 32-bit permuted congruential generator (PCG-XSH-RR),
// written out here so that a seed gives the same draws on every machine and
// standard library (std::uniform_*_distribution does not promise that).
#include <cstdint>

namespace ts {

class MonkeyRandom {
  public:
    explicit MonkeyRandom(std::uint64_t seed) {
        next();
        state_ += seed;
        next();
    }

    // A number in [0, 1).
    double uniform() { return static_cast<double>(next()) * 0x1.0p-32; }
    // A number in [low, high).
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // True with probability p.
    bool chance(double p) { return uniform() < p; }
    // A whole number in [0, n); 0 when n is 0.
    std::uint32_t below(std::uint32_t n) {
        return n == 0 ? 0 : static_cast<std::uint32_t>(uniform() * n);
    }

  private:
    std::uint32_t next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

}  // namespace ts
