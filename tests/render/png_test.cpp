// The shots' PNGs, deflated in slices on several threads: every file is one
// valid zlib stream that inflates to the very rows written, whatever the
// number of slices.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "packages/render/png_deflate.h"
#include "packages/render/renderer.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

// A frame like a shot's: smooth gradients (the sky), flat panels with edges
// (the HUD) and noise (the ground), so every kind of deflate block occurs.
std::vector<std::uint8_t> frame(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool panel = (x / 97 + y / 61) % 5 == 0;
            const bool ground = y > h * 2 / 3;
            p[0] = panel ? 40 : static_cast<std::uint8_t>(ground ? random() : 255 * y / h);
            p[1] = panel ? 200 : static_cast<std::uint8_t>(ground ? random() : 128 + x % 7);
            p[2] = static_cast<std::uint8_t>(panel ? 90 : 255 - 200 * y / h);
            p[3] = 255;
        }
    return px;
}

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The RGBA rows of a PNG with eight-bit RGBA pixels and no row filters (the
// shots'), by inflating its IDAT chunks; empty if it is not one.
std::vector<std::uint8_t> decodeUnfiltered(const std::vector<unsigned char>& file, int w, int h) {
    static const unsigned char kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return {};
    std::vector<unsigned char> z;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = bigEndian(&file[at]);
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        if (at + 12 + length > file.size()) return {};
        const unsigned char* body = &file[at + 8];
        if (type == "IHDR" &&
            (bigEndian(body) != std::uint32_t(w) || bigEndian(body + 4) != std::uint32_t(h) ||
             body[8] != 8 || body[9] != 6))
            return {};
        if (type == "IDAT") z.insert(z.end(), body, body + length);
        at += 12 + length;
    }
    const std::size_t stride = static_cast<std::size_t>(w) * 4 + 1;
    std::vector<unsigned char> rows(stride * h);
    uLongf size = rows.size();
    // uncompress checks the zlib header, the end of the stream and its checksum.
    if (uncompress(rows.data(), &size, z.data(), z.size()) != Z_OK || size != rows.size())
        return {};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        if (rows[stride * y] != 0) return {};
        rgba.insert(rgba.end(), rows.begin() + stride * y + 1, rows.begin() + stride * (y + 1));
    }
    return rgba;
}

TEST(Png, SlicedStreamsInflateToTheirInput) {
    const std::vector<std::uint8_t> px = frame(1280, 720);
    uLongf whole = compressBound(px.size());
    std::vector<unsigned char> single(whole);
    ASSERT_EQ(compress2(single.data(), &whole, px.data(), px.size(), Z_BEST_SPEED), Z_OK);
    for (std::size_t slices : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(slices);
        std::vector<unsigned char> z = deflateSliced(px.data(), px.size(), slices);
        std::vector<unsigned char> back(px.size());
        uLongf size = back.size();
        ASSERT_EQ(uncompress(back.data(), &size, z.data(), z.size()), Z_OK);
        ASSERT_EQ(size, px.size());
        EXPECT_TRUE(back == px);
        // Slices start without the previous one's window: a little larger at most.
        EXPECT_LT(z.size(), whole + whole / 50 + 64 * slices);
    }
    // Inputs smaller than the slices asked for, and empty ones.
    for (std::size_t length : {0, 1, 5}) {
        std::vector<unsigned char> z = deflateSliced(px.data(), length, 4);
        std::vector<unsigned char> back(8);
        uLongf size = back.size();
        ASSERT_EQ(uncompress(back.data(), &size, z.data(), z.size()), Z_OK) << length;
        EXPECT_EQ(size, length);
        EXPECT_EQ(std::memcmp(back.data(), px.data(), length), 0);
    }
    EXPECT_EQ(deflateSlicesFor(1000), 1u);
    EXPECT_GE(deflateSlicesFor(px.size()), 1u);
}

TEST(Png, AWrittenShotDecodesToItsPixels) {
    test::TempDir tmp{"trackside-png"};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{17, 16}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::vector<std::uint8_t> px = frame(w, h);
        const auto file = tmp.path() / "shot.png";
        std::string error;
        ASSERT_TRUE(writePng(file, w, h, px, error)) << error;
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_TRUE(decodeUnfiltered(bytes, w, h) == px);
    }
}

}  // namespace
}  // namespace ts
