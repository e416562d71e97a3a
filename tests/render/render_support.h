#pragma once
// What the renderer's tests share: one offscreen GL window and renderer per
// test process (SDL's offscreen driver, no display needed), fixture scenes
// loaded from tests/render/fixtures on a headless engine, and pixel probes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/game_session.h"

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

// The shipped game (content/) as the shot command plays it: headless at 60
// frames a second, without ads or store, from the named scene at the level,
// with a scenario script from content/scripts (empty: none).
struct ShippedGame {
    ShippedGame(const std::string& scene, std::optional<int> level, const std::string& script = "");
    ~ShippedGame();
    // Plays on until the game time reaches `seconds`.
    void playTo(double seconds);
    Engine& engine() { return session->engine(); }
    // The named object of any loaded scene (the test fails without it).
    SceneObject* object(const std::string& name);
    HeadlessBackend backend;
    std::unique_ptr<GameSession> session;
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
