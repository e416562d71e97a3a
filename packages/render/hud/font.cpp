/*
 * Picks a usable TrueType file and turns it into a single-channel distance-field atlas with
 * metrics for each glyph. load reads the font first, then prefers a ready atlas that decodes
 * against those bytes, and only otherwise calls build, which renders the glyphs, packs them on
 * shelves and fills the glyph table. Text is then walked with nextCodepoint and each code point
 * looked up through glyph. Metrics stay at the base size, so users scale them by size / baseSize.
 */
#include "packages/render/hud/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

#include "packages/render/hud/font_atlas.h"
#include "platform/file/bounded_read.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace ts {

namespace {

constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The field is 128 on the outline and drops by 128 / 6, about 21.3, for each pixel outwards, so it
// reaches 0 just at the 6 pixels of padding.
constexpr float kDistanceScale = 128.0f / kPadding;

std::vector<std::uint32_t> coveredCodepoints() {
    std::vector<std::uint32_t> cps;
    for (std::uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                            0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2713u, 0x00D7u})
        cps.push_back(c);
    return cps;
}

}  // namespace

std::uint64_t fontAtlasRecipe() {
    // Changed by hand when the way the atlas is made changes in a way the
    // numbers below do not show.
    constexpr std::uint64_t kMethod = 1;
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The multiply after each value makes the order of the values count.
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    const Font defaults;
    mix(kMethod);
    mix(kPadding);
    mix(kOnEdge);
    // Fractions are kept to three decimals: 21.333 goes in as 21333.
    mix(static_cast<std::uint64_t>(kDistanceScale * 1000));
    mix(static_cast<std::uint64_t>(defaults.baseSize() * 1000));
    mix(static_cast<std::uint64_t>(defaults.atlasWidth()));
    for (std::uint32_t cp : coveredCodepoints()) mix(cp);
    return h;
}

// Decodes by the lead byte, which gives the number of continuation bytes. E2 82 AC has two: the
// lead leaves 2, then comes 0x82, then 0x20AC, the euro sign. `i` must be inside the text on
// entry, and moves by at least one byte, so loops over it end.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    // A continuation byte with no lead, 0x80 to 0xBF.
    if (extra < 0) return 0xFFFD;
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it starts the next code point.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

bool Font::load(const std::vector<std::filesystem::path>& candidates, std::string& error) {
    std::vector<std::filesystem::path> atlases, fonts;
    for (const auto& path : candidates)
        (path.extension() == ".atlas" ? atlases : fonts).push_back(path);
    std::string reasons;
    for (const auto& path : fonts) {
        std::string readError;
        std::optional<std::string> bytes = readWholeFile(path, kMaxFontFileBytes, readError);
        if (!bytes) {
            reasons += "\n  " + readError;
            continue;
        }
        auto asBytes = [](const std::string& s) {
            return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
        };
        // An atlas is tied to one font's bytes, so all of them are tried against this font before
        // the next font is looked at.
        for (const auto& atlas : atlases) {
            std::string unused;
            std::optional<std::string> made = readWholeFile(atlas, kMaxFontAtlasBytes, unused);
            if (made && decodeFontAtlas(asBytes(*made), asBytes(*bytes), *this)) {
                file_ = path;
                atlasFile_ = atlas;
                return true;
            }
        }
        std::string why;
        if (build(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), why)) {
            file_ = path;
            return true;
        }
        reasons += "\n  " + path.string() + ": " + why;
    }
    error = "no usable font:" + reasons;
    return false;
}

bool Font::build(const std::vector<std::uint8_t>& ttf, std::string& error) {
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font";
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, baseSize_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale;
    descent_ = desc * scale;
    lineGap_ = gap * scale;

    struct Pending {
        std::uint32_t cp;
        unsigned char* bitmap;
        int w, h, xoff, yoff;
        int advance;
    };
    std::vector<Pending> pending;
    std::vector<int> indices;
    for (std::uint32_t cp : coveredCodepoints()) {
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // A missing glyph is left to the fallback, but the space is kept even so, since text needs
        // its advance.
        if (!index && cp != ' ') continue;
        // The sizes start at 0 because a glyph without an outline, such as the space, gets no
        // bitmap and must take no pixels.
        Pending p{cp, nullptr, 0, 0, 0, 0, 0};
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &p.advance, &lsb);
        pending.push_back(p);
        indices.push_back(index);
    }
    // The distance fields are most of the first frame's CPU time: each glyph's
    // is independent of the others (the font info is only read), so they are
    // made on several threads where there are threads.
    auto makeFields = [&](std::size_t from, std::size_t step) {
        // With 4 threads, share 1 makes glyphs 1, 5, 9 and so on: no two shares touch the same
        // entry, and `pending` must not grow meanwhile.
        for (std::size_t i = from; i < pending.size(); i += step) {
            Pending& p = pending[i];
            p.bitmap = stbtt_GetGlyphSDF(&info, scale, indices[i], kPadding, kOnEdge,
                                         kDistanceScale, &p.w, &p.h, &p.xoff, &p.yoff);
        }
    };
#if defined(__EMSCRIPTEN__)
    makeFields(0, 1);
#else
    // The count may be reported as 0, hence the floor of 1.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(makeFields, t, threads);
    } catch (const std::system_error&) {
        // No more threads: this one makes the shares of the helpers that did not start.
    }
    // If only helper 1 of 4 started, shares 2 and 3 are made here, then share 0.
    for (std::size_t t = helpers.size() + 1; t < threads; ++t) makeFields(t, threads);
    makeFields(0, threads);
    for (std::thread& h : helpers) h.join();
#endif
    // Shelf packing into a fixed-width atlas.
    int x = 1, y = 1, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (const Pending& p : pending) {
        // The spare pixel between neighbours keeps linear filtering from picking up the next
        // glyph.
        if (x + p.w + 1 > atlasWidth_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places.emplace_back(x, y);
        x += p.w + 1;
        shelf = std::max(shelf, p.h);
    }
    // The height is rounded up to a power of two: 300 rows used give 512.
    atlasHeight_ = 1;
    while (atlasHeight_ < y + shelf + 1) atlasHeight_ *= 2;
    atlas_.assign(static_cast<std::size_t>(atlasWidth_ * atlasHeight_), 0);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        auto [px, py] = places[i];
        for (int row = 0; row < p.h; ++row)
            for (int col = 0; col < p.w; ++col)
                atlas_[static_cast<std::size_t>((py + row) * atlasWidth_ + px + col)] =
                    p.bitmap[row * p.w + col];
        Glyph g;
        g.u0 = static_cast<float>(px) / atlasWidth_;
        g.v0 = static_cast<float>(py) / atlasHeight_;
        g.u1 = static_cast<float>(px + p.w) / atlasWidth_;
        g.v1 = static_cast<float>(py + p.h) / atlasHeight_;
        g.x0 = static_cast<float>(p.xoff);
        g.x1 = static_cast<float>(p.xoff + p.w);
        // stb measures yoff downwards from the baseline while the quad goes up, hence the swap:
        // yoff -30 with height 40 gives y0 -10 and y1 30.
        g.y0 = static_cast<float>(-(p.yoff + p.h));
        g.y1 = static_cast<float>(-p.yoff);
        g.advance = p.advance * scale;
        glyphs_[p.cp] = g;
        if (p.bitmap) stbtt_FreeSDF(p.bitmap, nullptr);
    }
    fallback_ = glyphs_.count('?') ? glyphs_['?'] : Glyph{};
    return true;
}

const Glyph& Font::glyph(std::uint32_t cp) const {
    auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::measure(std::string_view text, float size) const {
    float w = 0;
    for (std::size_t i = 0; i < text.size();) w += glyph(nextCodepoint(text, i)).advance;
    return w * size / baseSize_;
}

}  // namespace ts
