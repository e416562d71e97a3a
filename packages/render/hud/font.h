#pragma once
// The HUD's font: a TrueType face rendered once into a signed-distance atlas
// (stb_truetype), so that text stays sharp at any size and can be outlined.
// Covers printable ASCII, Latin-1 and a few symbols; others show as '?'.
// The atlas is normally made at build time (font_atlas.h) and read at start.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ts {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, 0..1
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, y up, at baseSize
    float advance = 0;                     // at baseSize
};

class Font {
  public:
    // Loads the first candidate font file that exists and parses; false with
    // the reasons in `error` when none does. Candidates ending in ".atlas" are
    // atlas files: the first one made from the chosen font with this build's
    // parameters is used as it stands, otherwise the atlas is made here
    // (an atlas that is missing, stale or damaged is passed over silently).
    bool load(const std::vector<std::filesystem::path>& candidates, std::string& error);
    // Makes the atlas from the bytes of a TrueType file.
    bool build(const std::vector<std::uint8_t>& ttf, std::string& error);

    // The glyph for a code point ('?' for one not in the atlas).
    const Glyph& glyph(std::uint32_t codepoint) const;
    float baseSize() const { return baseSize_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Width in pixels of a single line of UTF-8 text at `size` pixels.
    float measure(std::string_view text, float size) const;

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    const std::filesystem::path& file() const { return file_; }
    // The atlas file used, empty when the atlas was made at load.
    const std::filesystem::path& atlasFile() const { return atlasFile_; }

  private:
    friend std::vector<std::uint8_t> encodeFontAtlas(const Font&, const std::vector<std::uint8_t>&);
    friend bool decodeFontAtlas(std::span<const std::uint8_t>, std::span<const std::uint8_t>,
                                Font&);
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    Glyph fallback_;
    float baseSize_ = 48;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int atlasWidth_ = 1024, atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
    std::filesystem::path file_;
    std::filesystem::path atlasFile_;
};

// A digest of everything besides the font file that shapes the atlas (its
// sizes, the distance field's padding and scale, the code points covered):
// an atlas file made with another is not used.
std::uint64_t fontAtlasRecipe();

// Decodes the next code point of UTF-8 text at `i`, advancing it; invalid
// bytes give U+FFFD.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}  // namespace ts
