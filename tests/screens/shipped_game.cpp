#include "shipped_game.h"

#include <stdexcept>

#include "game/frontend/menu.h"
#include "platform/scene/scene.h"

namespace ts::test {

ShippedGame::ShippedGame(const std::string& scene, std::optional<int> level,
                         const std::string& script) {
    Menu::levelNo = 0;
    Menu::soundon = false;
    Menu::btnsound = false;
    SessionOptions options;
    options.contentDir = TRACKSIDE_SOURCE_DIR "/content";
    options.scene = scene;
    options.level = level;
    options.setLevelIndex = [](int l) { Menu::levelNo = l; };
    if (!script.empty()) options.scriptFile = options.contentDir / "scripts" / script;
    options.ads = false;
    std::string error;
    int code = 0;
    session = GameSession::start(backend, options, error, code);
    if (!session) throw std::runtime_error("shipped game: " + error);
}

ShippedGame::~ShippedGame() = default;

void ShippedGame::playTo(double seconds) {
    Engine& e = engine();
    while (e.realTime() + 1e-9 < seconds && !e.quitRequested())
        session->advance(backend.nextFrameTime());
}

SceneObject* ShippedGame::object(const std::string& name) {
    for (const auto& scene : engine().scenes())
        if (SceneObject* o = scene->findObject(name)) return o;
    throw std::runtime_error("no object " + name);
}

}  // namespace ts::test
