#pragma once
// The font atlas as a file, made once at build time (the trackside_font_atlas
// tool) so that the game does not compute the distance fields at start. The
// file names the font it was made from (its size and a hash of its bytes) and
// the recipe it was made with (fontAtlasRecipe), then holds the metrics, the
// glyphs and the atlas's pixels; all numbers little-endian.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "packages/render/hud/font.h"

namespace ts {

// Far above the shipped atlas (about 1 MB).
inline constexpr std::size_t kMaxFontAtlasBytes = 8 * 1024 * 1024;

// A hash of a font file's bytes.
std::uint64_t fontFileHash(std::span<const std::uint8_t> ttf);

// The atlas file of `font`, which was built from `ttf`.
std::vector<std::uint8_t> encodeFontAtlas(const Font& font, const std::vector<std::uint8_t>& ttf);

// Reads an atlas file into `font` when it was made from `ttf` with this
// build's recipe and is whole; otherwise false, and `font` is unchanged.
bool decodeFontAtlas(std::span<const std::uint8_t> file, std::span<const std::uint8_t> ttf,
                     Font& font);

}  // namespace ts
