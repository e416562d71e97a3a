#pragma once
// The shipped game (content/) for the tests of its screens: played headless
// as the shot command plays it, drawn with the renderer's test support.
#include <memory>
#include <optional>
#include <string>

#include "app/lib/game_session.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "render/render_support.h"

namespace ts::test {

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

}  // namespace ts::test
