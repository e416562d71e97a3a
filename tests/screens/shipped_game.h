#pragma once
// The shipped game (content/) for the tests of its screens: played headless
// as the shot command plays it, drawn with the renderer's test support.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/game_session.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "reliability/temp_dir.h"
#include "render/render_support.h"

namespace ts::test {

// Entries a key-value store holds before the game starts.
using StoredEntries = std::vector<std::pair<std::string, int>>;

struct ShippedOptions {
    std::string script;  // a scenario script from content/scripts (empty: none)
    // A key-value store of the game's own, holding these entries (none: no store).
    std::optional<StoredEntries> store;
};

// The shipped game (content/) as the shot command plays it: headless at 60
// frames a second, without ads, from the named scene at the level.
struct ShippedGame {
    ShippedGame(const std::string& scene, std::optional<int> level, ShippedOptions options = {});
    ShippedGame(const std::string& scene, std::optional<int> level, const std::string& script)
        : ShippedGame(scene, level, ShippedOptions{script, std::nullopt}) {}
    ~ShippedGame();
    // Plays on until the game time reaches `seconds` (or the game quits).
    void playTo(double seconds);
    Engine& engine() { return session->engine(); }
    // The named object of any loaded scene (the test fails without it).
    SceneObject* object(const std::string& name);
    // Called before every frame playTo plays.
    std::function<void()> beforeFrame;
    std::unique_ptr<TempDir> storeDir;
    HeadlessBackend backend;
    std::unique_ptr<GameSession> session;
};

}  // namespace ts::test
