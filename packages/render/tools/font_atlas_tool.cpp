// trackside_font_atlas FONT.ttf OUT.atlas: makes the HUD font's atlas file at
// build time with the game's own font code (packages/render/hud/font_atlas.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "packages/render/hud/font.h"
#include "packages/render/hud/font_atlas.h"
#include "platform/file/bounded_read.h"

// Reads a font file up to a size limit, builds the font from its bytes, encodes an atlas from both
// and writes it to the output path. Each step needs the one before, so the first failure prints a
// message to stderr and ends the run. The exit code is 2 for a wrong argument count, 1 for a
// failed step and 0 once the rename is done.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: trackside_font_atlas FONT.ttf OUT.atlas\n");
        return 2;
    }
    const std::filesystem::path fontFile = argv[1], outFile = argv[2];
    std::string error;
    std::optional<std::string> bytes = ts::readWholeFile(fontFile, ts::kMaxFontFileBytes, error);
    if (!bytes) {
        std::fprintf(stderr, "trackside_font_atlas: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> ttf(bytes->begin(), bytes->end());
    ts::Font font;
    if (!font.build(ttf, error)) {
        std::fprintf(stderr, "trackside_font_atlas: %s: %s\n", fontFile.c_str(), error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> atlas = ts::encodeFontAtlas(font, ttf);
    // Written beside and renamed, so that a stopped build leaves no half file.
    std::filesystem::path part = outFile;
    part += ".part";
    {
        // The block closes the stream before the rename, which Windows can refuse for an open
        // file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(atlas.data()),
                  static_cast<std::streamsize>(atlas.size()));
        // Flushing brings a late write error, such as a full disk, to light here, before the old
        // output is replaced.
        if (!out.flush()) {
            std::fprintf(stderr, "trackside_font_atlas: %s: cannot write\n", part.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, outFile, ec);
    if (ec) {
        std::fprintf(stderr, "trackside_font_atlas: %s: %s\n", outFile.c_str(),
                     ec.message().c_str());
        return 1;
    }
    return 0;
}
