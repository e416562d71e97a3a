/*
 * Steps a value towards its target without overshoot and tests whether two values are near enough
 * to count as equal.
 */
#include "game/frontend/progress_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts {

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

bool approximatelyEqual(float a, float b) {
    // The tiny second term keeps the tolerance above zero, so 0 and 0 pass the strict comparison.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

}  // namespace ts
