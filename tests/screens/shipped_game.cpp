/*
 * Starts a headless game session for a test and steps it one backend frame at a time. Construction
 * clears the menu's static state, fills a temporary key-value store if entries were given, and
 * only then starts the session, which reads both. Tests then alternate between playing to a time
 * and looking up objects in the loaded scenes.
 */
#include "shipped_game.h"

#include <stdexcept>

#include "game/frontend/menu.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace ts::test {

ShippedGame::ShippedGame(const std::string& scene, std::optional<int> level,
                         ShippedOptions shipped) {
    // Statics outlive a game, so values left by an earlier test in the same process would carry
    // over.
    Menu::levelNo = 0;
    Menu::soundon = false;
    Menu::btnsound = false;
    SessionOptions options;
    options.contentDir = TRACKSIDE_SOURCE_DIR "/content";
    options.scene = scene;
    options.level = level;
    options.setLevelIndex = [](int l) { Menu::levelNo = l; };
    if (!shipped.script.empty())
        options.scriptFile = options.contentDir / "scripts" / shipped.script;
    options.ads = false;
    if (shipped.store) {
        storeDir = std::make_unique<TempDir>("trackside-screens");
        {
            // The inner scope destroys this store before the session is given the same directory.
            KeyValueStore store(storeDir->path(), [](const std::string&) {});
            for (const auto& [key, value] : *shipped.store) store.setInt(key, value);
        }
        options.storeDir = storeDir->path();
    }
    std::string error;
    int code = 0;
    session = GameSession::start(backend, options, error, code);
    if (!session) throw std::runtime_error("shipped game: " + error);
}

ShippedGame::~ShippedGame() = default;

void ShippedGame::playTo(double seconds) {
    Engine& e = engine();
    // The tiny margin keeps rounding in the summed frame times from costing an extra frame. A time
    // already reached plays nothing.
    while (e.realTime() + 1e-9 < seconds && !e.quitRequested()) {
        if (beforeFrame) beforeFrame();
        session->advance(backend.nextFrameTime());
    }
}

SceneObject* ShippedGame::object(const std::string& name) {
    for (const auto& scene : engine().scenes())
        if (SceneObject* o = scene->findObject(name)) return o;
    throw std::runtime_error("no object " + name);
}

}  // namespace ts::test
