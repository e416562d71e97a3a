#pragma once
// A canonical text of the game's state, for the determinism tests to hash:
// per loaded scene, every object that is not destroyed in hierarchy order with
// its name, active flag and world position rounded to millimetres, each
// component's kind and enabled flag, slider values and bounds, toggle states
// and texts; then the store's entries in key order. Two runs that end in the
// same state give the same text byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

class Engine;

namespace test {

std::string canonicalState(const Engine& engine);

// 64-bit FNV-1a of `text`, as 16 hexadecimal digits.
std::string stateHash(std::string_view text);

}  // namespace test
}  // namespace ts
