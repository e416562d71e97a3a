/*
 * Writes a built font's atlas to bytes and reads it back, checking the bytes before they reach the
 * font. The layout is magic, font size, font hash, recipe, four metrics, atlas width, height and
 * glyph count, then the glyph records and the raw pixels; encodeFontAtlas and decodeFontAtlas must
 * keep the same order. Writer and Reader fix the byte order of the numbers, and decoding fills
 * locals and commits them to the font only once the whole file has passed.
 */
#include "packages/render/hud/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace ts {

namespace {

constexpr char kMagic[8] = {'T', 'S', 'A', 'T', 'L', 'A', 'S', '1'};
// 8 for the magic, 24 for three 64-bit words, 16 for the metrics and 12 for the sizes: 60 bytes.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 3 * 8 + 4 * 4 + 3 * 4;
// A code point and nine floats: 40 bytes.
constexpr std::size_t kGlyphBytes = 4 + 9 * 4;
constexpr std::uint32_t kMaxGlyphs = 4096;
constexpr int kMaxAtlasHeight = 4096;

// Appends little-endian numbers by shifting, so the result does not hang on the machine's own byte
// order.
class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// Counterpart of Writer with a sticky failure flag: a short read gives 0 or null and clears ok_,
// so a caller may read several values and check ok() once before using them.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    bool ok() const { return ok_; }
    std::size_t left() const { return in_.size() - at_; }
    std::uint32_t u32() {
        if (left() < 4) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in_[at_++]) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        // Read in its own statement: two u32() calls in one expression could run in either order.
        std::uint64_t lo = u32();
        return lo | static_cast<std::uint64_t>(u32()) << 32;
    }
    // A finite float within [lo, hi]; anything else marks the file bad.
    float f32(float lo, float hi) {
        std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        if (!std::isfinite(v) || v < lo || v > hi) ok_ = false;
        return v;
    }
    const std::uint8_t* take(std::size_t n) {
        if (left() < n) {
            ok_ = false;
            return nullptr;
        }
        const std::uint8_t* p = in_.data() + at_;
        at_ += n;
        return p;
    }

  private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

std::uint64_t fontFileHash(std::span<const std::uint8_t> ttf) {
    // FNV-1a over 64-bit words in four lanes (a few hundred microseconds
    // less than byte by byte on the shipped font), then the tail and length.
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t lane[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull,
                             0xc2b2ae3d27d4eb4full};
    std::size_t i = 0;
    // Whole 32-byte blocks only: a 70-byte file gives two blocks and leaves 6 bytes to the tail
    // loop.
    for (; i + 32 <= ttf.size(); i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            // Copied, since the bytes need not be aligned for a 64-bit load.
            std::memcpy(&word, ttf.data() + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kPrime;
        }
    std::uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * kPrime;
    for (; i < ttf.size(); ++i) h = (h ^ ttf[i]) * kPrime;
    return (h ^ ttf.size()) * kPrime;
}

std::vector<std::uint8_t> encodeFontAtlas(const Font& font, const std::vector<std::uint8_t>& ttf) {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    Writer w(out);
    w.u64(ttf.size());
    w.u64(fontFileHash(ttf));
    w.u64(fontAtlasRecipe());
    w.f32(font.baseSize_);
    w.f32(font.ascent_);
    w.f32(font.descent_);
    w.f32(font.lineGap_);
    w.u32(static_cast<std::uint32_t>(font.atlasWidth_));
    w.u32(static_cast<std::uint32_t>(font.atlasHeight_));
    // In code point order, so that the same font always gives the same file.
    std::vector<std::uint32_t> cps;
    for (const auto& entry : font.glyphs_) cps.push_back(entry.first);
    std::sort(cps.begin(), cps.end());
    w.u32(static_cast<std::uint32_t>(cps.size()));
    for (std::uint32_t cp : cps) {
        const Glyph& g = font.glyphs_.at(cp);
        w.u32(cp);
        for (float v : {g.u0, g.v0, g.u1, g.v1, g.x0, g.y0, g.x1, g.y1, g.advance}) w.f32(v);
    }
    out.insert(out.end(), font.atlas_.begin(), font.atlas_.end());
    return out;
}

bool decodeFontAtlas(std::span<const std::uint8_t> file, std::span<const std::uint8_t> ttf,
                     Font& font) {
    if (file.size() < kHeaderBytes || !std::equal(kMagic, kMagic + sizeof kMagic, file.begin()))
        return false;
    Reader r(file);
    r.take(sizeof kMagic);
    // The size is compared first, so a font of another length is turned away without hashing it.
    if (r.u64() != ttf.size() || r.u64() != fontFileHash(ttf) || r.u64() != fontAtlasRecipe())
        return false;
    constexpr float kBig = 1e5f;
    const float baseSize = r.f32(1, kBig);
    const float ascent = r.f32(-kBig, kBig);
    const float descent = r.f32(-kBig, kBig);
    const float lineGap = r.f32(-kBig, kBig);
    const std::uint32_t width = r.u32();
    const std::uint32_t height = r.u32();
    const std::uint32_t count = r.u32();
    // The width must equal the font's own, which is not written on success; the limits on height
    // and count bound the size worked out next.
    if (!r.ok() || baseSize != font.baseSize_ || static_cast<int>(width) != font.atlasWidth_ ||
        height == 0 || height > static_cast<std::uint32_t>(kMaxAtlasHeight) || count > kMaxGlyphs)
        return false;
    // An exact match rules out a cut or padded file: 200 glyphs with 1024 by 1024 pixels need 8000
    // + 1048576 bytes here.
    if (r.left() != count * kGlyphBytes + static_cast<std::size_t>(width) * height) return false;
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t cp = r.u32();
        Glyph g;
        for (float* v : {&g.u0, &g.v0, &g.u1, &g.v1}) *v = r.f32(0, 1);
        for (float* v : {&g.x0, &g.y0, &g.x1, &g.y1, &g.advance}) *v = r.f32(-kBig, kBig);
        glyphs[cp] = g;
    }
    const std::uint8_t* pixels = r.take(static_cast<std::size_t>(width) * height);
    // Fewer map entries than records means a code point came twice.
    if (!r.ok() || glyphs.size() != count) return false;
    font.ascent_ = ascent;
    font.descent_ = descent;
    font.lineGap_ = lineGap;
    font.atlasHeight_ = static_cast<int>(height);
    font.atlas_.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    font.glyphs_ = std::move(glyphs);
    font.fallback_ = font.glyphs_.count('?') ? font.glyphs_['?'] : Glyph{};
    return true;
}

}  // namespace ts
