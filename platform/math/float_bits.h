#pragma once
// The bits of a float, for telling whether a value changed at all (-0 from 0, one NaN from
// another). Copied through memory rather than std::bit_cast, which the browser build's library
// lacks.
#include <cstdint>
#include <cstring>

namespace ts {

inline std::uint32_t floatBits(float value) {
    static_assert(sizeof(float) == sizeof(std::uint32_t));
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace ts
