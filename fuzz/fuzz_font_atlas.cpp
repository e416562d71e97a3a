// Fuzzes the font atlas reader: whatever follows the header, the file is read
// whole or refused, never read past its end, and a refused file leaves the
// font as it was. Inputs whose first byte is odd get a header that names the
// stand-in font and this build's recipe, so that the reader goes on past its
// checks of the header to the metrics, glyphs and pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "packages/render/hud/font.h"
#include "packages/render/hud/font_atlas.h"

namespace {

// Only hashed by the reader: any bytes stand for the font.
const std::vector<std::uint8_t>& standInFont() {
    static const std::vector<std::uint8_t> bytes(64, 7);
    return bytes;
}

// Magic, font size, font hash and recipe: the first 32 bytes of any atlas
// made from the stand-in font.
std::vector<std::uint8_t> matchingHeader() {
    std::vector<std::uint8_t> file = ts::encodeFontAtlas(ts::Font{}, standInFont());
    file.resize(32);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> header = matchingHeader();
    std::vector<std::uint8_t> file;
    if (size > 0 && (data[0] & 1)) {
        file = header;
        file.insert(file.end(), data + 1, data + size);
    } else {
        file.assign(data, data + size);
    }
    ts::Font font;
    if (ts::decodeFontAtlas(file, standInFont(), font)) {
        const auto pixels = static_cast<std::size_t>(font.atlasWidth()) *
                            static_cast<std::size_t>(font.atlasHeight());
        ts::fuzz::require(font.atlas().size() == pixels && pixels <= file.size(),
                          "the atlas read holds its stated size");
        const ts::Glyph& g = font.glyph('A');
        ts::fuzz::require(g.u0 >= 0 && g.u1 <= 1 && g.v0 >= 0 && g.v1 <= 1,
                          "glyph coordinates lie in the atlas");
        (void)font.measure("Abc \xC3\xA9", 20);
    } else {
        ts::fuzz::require(font.atlas().empty() && font.atlasHeight() == 0,
                          "a refused file leaves the font unchanged");
    }
    return 0;
}
