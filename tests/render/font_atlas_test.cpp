// The font atlas file made at build time: read back exactly as it was made,
// used only for the font and recipe it was made with, and passed over (the
// atlas then made at load) when it is missing, stale or damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "packages/render/hud/font.h"
#include "packages/render/hud/font_atlas.h"
#include "platform/file/bounded_read.h"

namespace ts::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFontFile = fs::path(TRACKSIDE_SOURCE_DIR) / "content/fonts/DejaVuSans-Bold.ttf";

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::string error;
    std::optional<std::string> bytes = readWholeFile(file, kMaxFontFileBytes, error);
    EXPECT_TRUE(bytes) << error;
    return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end())
                 : std::vector<std::uint8_t>{};
}

void writeBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void expectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.ascent(), b.ascent());
    EXPECT_EQ(a.descent(), b.descent());
    EXPECT_EQ(a.lineHeight(), b.lineHeight());
    ASSERT_EQ(a.atlasHeight(), b.atlasHeight());
    EXPECT_TRUE(a.atlas() == b.atlas());
    for (std::uint32_t cp : {32u, 65u, 103u, 0xE9u, 0x20ACu, 0x2713u, 0x4E00u}) {
        const Glyph &x = a.glyph(cp), &y = b.glyph(cp);
        const float xs[] = {x.u0, x.v0, x.u1, x.v1, x.x0, x.y0, x.x1, x.y1, x.advance};
        const float ys[] = {y.u0, y.v0, y.u1, y.v1, y.x0, y.y0, y.x1, y.y1, y.advance};
        for (std::size_t k = 0; k < std::size(xs); ++k)
            EXPECT_EQ(xs[k], ys[k]) << "code point " << cp << ", field " << k;
    }
    EXPECT_EQ(a.measure("Level 3 – Hafen", 20), b.measure("Level 3 – Hafen", 20));
}

// One font built from the shipped file and its atlas, shared by the tests
// (making the distance fields is the slow part).
struct Shipped {
    std::vector<std::uint8_t> ttf = readBytes(kFontFile);
    Font font;
    std::vector<std::uint8_t> atlas;
    Shipped() {
        std::string error;
        EXPECT_TRUE(font.build(ttf, error)) << error;
        atlas = encodeFontAtlas(font, ttf);
    }
};

const Shipped& shipped() {
    static const Shipped s;
    return s;
}

TEST(FontAtlas, ReadsBackExactlyWhatWasMade) {
    const Shipped& s = shipped();
    Font read;
    ASSERT_TRUE(decodeFontAtlas(s.atlas, s.ttf, read));
    expectSameFont(s.font, read);
    // The same font gives the same file, byte for byte.
    EXPECT_TRUE(encodeFontAtlas(read, s.ttf) == s.atlas);
}

TEST(FontAtlas, RefusesAFileThatIsDamagedOrMadeFromAnotherFont) {
    const Shipped& s = shipped();
    // Byte offsets: magic 0..7, font size 8, font hash 16, recipe 24, base
    // size 32, metrics 36..47, width 48, height 52, glyph count 56, glyphs 60.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&, std::vector<std::uint8_t>&)> spoil;
    };
    auto setU32 = [](std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
        std::memcpy(&f[at], &v, 4);
    };
    const Case cases[] = {
        {"empty", [](auto& f, auto&) { f.clear(); }},
        {"header only, cut", [](auto& f, auto&) { f.resize(40); }},
        {"last pixel missing", [](auto& f, auto&) { f.pop_back(); }},
        {"a byte too many", [](auto& f, auto&) { f.push_back(0); }},
        {"another magic", [](auto& f, auto&) { f[7] = '2'; }},
        {"another recipe", [](auto& f, auto&) { f[24] ^= 1; }},
        {"a font of another size", [](auto&, auto& ttf) { ttf.push_back(0); }},
        {"a font of other bytes", [](auto&, auto& ttf) { ttf[ttf.size() / 2] ^= 0x40; }},
        {"another atlas width", [&](auto& f, auto&) { setU32(f, 48, 512); }},
        {"no rows", [&](auto& f, auto&) { setU32(f, 52, 0); }},
        {"a huge glyph count", [&](auto& f, auto&) { setU32(f, 56, 0xFFFFFFF0u); }},
        {"a NaN in a glyph", [&](auto& f, auto&) { setU32(f, 64, 0x7FC00000u); }},
        {"a texture coordinate past 1", [&](auto& f, auto&) { setU32(f, 64, 0x40000000u); }},
        {"the same code point twice", [](auto& f, auto&) { std::memcpy(&f[60 + 40], &f[60], 4); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = s.atlas, ttf = s.ttf;
        c.spoil(file, ttf);
        Font font;
        EXPECT_FALSE(decodeFontAtlas(file, ttf, font)) << c.what;
        // Nothing of the refused file is taken.
        EXPECT_EQ(font.atlasHeight(), 0) << c.what;
        EXPECT_TRUE(font.atlas().empty()) << c.what;
    }
}

class FontLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("ts_font_atlas_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FontLoad, UsesTheAtlasMadeFromTheChosenFont) {
    const Shipped& s = shipped();
    writeBytes(dir_ / "stale.atlas", std::vector<std::uint8_t>(s.atlas.begin(), s.atlas.end() - 1));
    writeBytes(dir_ / "good.atlas", s.atlas);
    Font font;
    std::string error;
    // A missing and a damaged atlas are passed over for the next.
    ASSERT_TRUE(font.load(
        {dir_ / "missing.atlas", dir_ / "stale.atlas", dir_ / "good.atlas", kFontFile}, error))
        << error;
    EXPECT_EQ(font.atlasFile(), dir_ / "good.atlas");
    EXPECT_EQ(font.file(), kFontFile);
    expectSameFont(s.font, font);
}

TEST_F(FontLoad, MakesTheAtlasWhenNoFileFits) {
    const Shipped& s = shipped();
    // An atlas of another font (here: the shipped one with a byte changed).
    std::vector<std::uint8_t> otherTtf = s.ttf;
    otherTtf[otherTtf.size() - 1] ^= 1;
    writeBytes(dir_ / "other.ttf", otherTtf);
    writeBytes(dir_ / "of-shipped.atlas", s.atlas);
    writeBytes(dir_ / "garbage.atlas", std::vector<std::uint8_t>(5000, 0xAB));
    Font font;
    std::string error;
    ASSERT_TRUE(font.load({dir_ / "garbage.atlas", dir_ / "of-shipped.atlas", kFontFile}, error))
        << error;
    // The shipped atlas fits the shipped font; with only the garbage it is made.
    EXPECT_EQ(font.atlasFile(), dir_ / "of-shipped.atlas");
    Font made;
    ASSERT_TRUE(made.load({dir_ / "garbage.atlas", kFontFile}, error)) << error;
    EXPECT_TRUE(made.atlasFile().empty());
    expectSameFont(s.font, made);
    // Atlas files alone are no font.
    Font none;
    EXPECT_FALSE(none.load({dir_ / "of-shipped.atlas"}, error));
    EXPECT_NE(error.find("no usable font"), std::string::npos) << error;
}

TEST(FontAtlas, TheBuildTreeHoldsTheShippedFontsAtlas) {
    // Written by the build (app/CMakeLists.txt) where the game looks for it.
    const fs::path built =
        fs::path(TRACKSIDE_BINARY_DIR) / "share/trackside/fonts/DejaVuSans-Bold.atlas";
    std::string error;
    std::optional<std::string> bytes = readWholeFile(built, kMaxFontAtlasBytes, error);
    ASSERT_TRUE(bytes) << error;
    const Shipped& s = shipped();
    EXPECT_TRUE(std::vector<std::uint8_t>(bytes->begin(), bytes->end()) == s.atlas)
        << "the built atlas differs from the one this build's font code makes";
}

}  // namespace
}  // namespace ts::test
