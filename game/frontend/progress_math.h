#pragma once
// The two numeric rules by which a progress bar moves.
namespace ts {

// `current` moved by at most `maxDelta` towards `target`; `target` exactly when
// it lies within `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
// |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float).
bool approximatelyEqual(float a, float b);

}  // namespace ts
