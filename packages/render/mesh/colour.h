#pragma once
// Colours: 8-bit sRGB with alpha, as content writes them ("#rrggbb" or
// "#rrggbbaa") and as vertices and the HUD carry them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts {

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Colour&) const = default;
    // Each channel times `f` (alpha kept), clamped.
    Colour scaled(float f) const;
    // Mixed towards `o` by t (0: this, 1: o), alpha included.
    Colour mixed(Colour o, float t) const;
    Colour withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    // Relative luminance 0..1 of the sRGB channels (approximate).
    float luminance() const;
};

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Colour> parseColour(std::string_view text);

// A colour by hex literal, for palettes: rgb(0x3a7bd5).
constexpr Colour rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex), alpha};
}

}  // namespace ts
