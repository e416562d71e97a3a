#pragma once
// What the renderer's tests share: one offscreen GL window and renderer per
// test process (SDL's offscreen driver, no display needed), fixture scenes
// loaded from tests/render/fixtures on a headless engine, and pixel probes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "packages/render/renderer.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"

namespace ts::test {

// The shared renderer (created on first use; its drawable is 1280 x 720).
Renderer& offscreenRenderer();

// A headless engine with the game's kinds and the fixture build list, at the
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

}  // namespace ts::test
