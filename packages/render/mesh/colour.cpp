/*
 * Scales, mixes and weighs 8-bit colours and reads them from hex text. Scaling and mixing share
 * one clamp-and-round step, so results out of range saturate and do not wrap.
 */
#include "packages/render/mesh/colour.h"

#include <algorithm>

namespace ts {

namespace {

std::uint8_t channel(float v) {
    // Adding 0.5 rounds to nearest. Clamping first keeps the top at 255.5, which still truncates
    // to 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Colour Colour::scaled(float f) const {
    return {channel(r * f), channel(g * f), channel(b * f), a};
}

Colour Colour::mixed(Colour o, float t) const {
    return {channel(r + (o.r - r) * t), channel(g + (o.g - g) * t), channel(b + (o.b - b) * t),
            channel(a + (o.a - a) * t)};
}

float Colour::luminance() const {
    return (0.2126f * r + 0.7152f * g + 0.0722f * b) / 255.0f;
}

std::optional<Colour> parseColour(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    std::uint8_t v[4] = {255, 255, 255, 255};
    // Checking every digit first keeps hexDigit's -1 out of the sums below.
    for (char c : text)
        if (hexDigit(c) < 0) return std::nullopt;
    if (text.size() == 3) {
        // Times 17 doubles the digit: a is 10, giving 170 or 0xaa. Alpha stays 255.
        for (int i = 0; i < 3; ++i) v[i] = static_cast<std::uint8_t>(hexDigit(text[i]) * 17);
    } else if (text.size() == 6 || text.size() == 8) {
        for (std::size_t i = 0; i < text.size() / 2; ++i)
            v[i] =
                static_cast<std::uint8_t>(hexDigit(text[2 * i]) * 16 + hexDigit(text[2 * i + 1]));
    } else {
        return std::nullopt;
    }
    return Colour{v[0], v[1], v[2], v[3]};
}

}  // namespace ts
