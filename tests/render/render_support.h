#pragma once
// What the renderer's tests share: one offscreen GL window and renderer per
// test process (SDL's offscreen driver, no display needed), fixture scenes
// of engine, rail and render kinds loaded from tests/render/fixtures on a
// headless engine, and pixel probes. Tests of the shipped game's screens
// (tests/screens) use them too.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/render/renderer.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"

namespace ts::test {

// The shared renderer (created on first use; its drawable is 1280 x 720).
Renderer& offscreenRenderer();

// A headless engine with the engine's, the rail package's and the renderer's
// kinds and the fixture build list, at the
// named scene after `frames` frames.
struct FixtureGame {
    explicit FixtureGame(const std::string& scene, int frames = 2);
    HeadlessBackend backend;
    Engine engine{backend};
    SceneObject* object(const std::string& name) const;
};

// A rendered picture and probes into it; (x, y) in pixels from the
// bottom-left, as the HUD's boxes are.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const;
    Rgb at(float x, float y) const { return at(static_cast<int>(x), static_cast<int>(y)); }
};

Picture render(const Engine& engine, int width = 1280, int height = 720, const HudState& hud = {});

// Largest channel difference.
int difference(Picture::Rgb a, Picture::Rgb b);

// Pixels in `box` (stepping by `step`) that `match` accepts.
template <class Match>
int countPixels(const Picture& p, const ScreenBox& box, Match match, int step = 2) {
    int n = 0;
    for (float x = box.x0; x < box.x1; x += static_cast<float>(step))
        for (float y = box.y0; y < box.y1; y += static_cast<float>(step))
            if (match(p.at(x, y))) ++n;
    return n;
}

}  // namespace ts::test
